import { useState } from 'react';

/** A picker's search text and page: new text starts again from page 1. */
export function usePickerQuery() {
  const [query, setQuery] = useState('');
  const [page, setPage] = useState(1);
  return {
    query,
    page,
    type: (text: string) => {
      setQuery(text);
      setPage(1);
    },
    loadMore: () => setPage((current) => current + 1),
  };
}
