import { useEffect, useState } from 'react';
import { useLibrariesStore } from './store';
import type { LibraryDto, LibrarySearchMode, TrashLibraryDto } from './types';

export type LibrariesView =
  | { kind: 'list' }
  | { kind: 'detail'; library: LibraryDto }
  | { kind: 'purge'; item: TrashLibraryDto }
  | { kind: 'emptyTrash' };

/** Which view the libraries page shows, and the search as typed until it is run. */
export function useLibrariesView() {
  const store = useLibrariesStore();
  const [view, setView] = useState<LibrariesView>({ kind: 'list' });
  const [mode, setMode] = useState<LibrarySearchMode>(store.search?.mode ?? 'name');
  const [text, setText] = useState(store.search?.query ?? '');

  useEffect(() => {
    // Coming back to the tab shows a stored search as it is; a page is read again.
    const current = useLibrariesStore.getState();
    if (current.search === null) void current.loadPage(current.page);
  }, []);

  const submitSearch = () => {
    const query = text.trim();
    void store.setSearch(query === '' ? null : { mode, query });
  };
  const clearSearch = () => {
    setText('');
    void store.setSearch(null);
  };

  return {
    store,
    view,
    show: setView,
    backToList: () => setView({ kind: 'list' }),
    search: { mode, setMode, text, setText, submit: submitSearch, clear: clearSearch },
  };
}

export type LibrarySearchDraft = ReturnType<typeof useLibrariesView>['search'];
