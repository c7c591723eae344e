import type { InputHTMLAttributes } from 'react';
import { Search } from 'lucide-react';
import { cn } from '@/lib/cn';
import { Input } from './input';

export interface SearchInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'placeholder'> {
  /** Names the field and stands in it while it is empty. */
  label: string;
  /** Classes for the box around the field, such as its width. */
  boxClassName?: string;
}

/** The box width of a list page's search field: room for its longest hint in each language. */
export const LIST_SEARCH_WIDTH = 'w-96';

/** A search field with the magnifier drawn inside it. */
export function SearchInput({ label, boxClassName, className, ...props }: SearchInputProps) {
  return (
    <div className={cn('relative', boxClassName)}>
      <Search
        className="pointer-events-none absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground"
        aria-hidden="true"
      />
      <Input type="search" aria-label={label} placeholder={label} className={cn('pl-9', className)} {...props} />
    </div>
  );
}
