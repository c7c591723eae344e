import { cn } from '@/lib/cn';

export interface CutTextProps {
  /** The part that is cut to the room left, with an ellipsis. */
  text: string;
  /** An end that carries meaning (a code): laid out first, never cut. */
  kept?: string;
  className?: string;
}

/**
 * One line cut to its room: the whole text is its tooltip and what a screen reader reads. With a
 * `kept` end the line is laid out in two parts, which a screen reader would read run together.
 */
export function CutText({ text, kept = '', className }: CutTextProps) {
  if (kept === '')
    return (
      <span title={text} className={cn('block truncate', className)}>
        {text}
      </span>
    );
  return (
    <span title={text + kept} className={cn('flex min-w-0', className)}>
      <span className="sr-only">{text + kept}</span>
      <span aria-hidden="true" className="truncate">
        {text}
      </span>
      <span aria-hidden="true" className="shrink-0 whitespace-pre">
        {kept}
      </span>
    </span>
  );
}
