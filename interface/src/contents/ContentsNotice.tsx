import type { LucideIcon } from 'lucide-react';

/** A centred notice in place of a listing: a muted icon disc above a short text. */
export function ContentsNotice({ icon: Icon, text }: { icon: LucideIcon; text: string }) {
  return (
    <div className="flex flex-col items-center gap-3 py-8 text-center">
      <span className="flex size-12 items-center justify-center rounded-full bg-muted text-muted-foreground">
        <Icon className="size-5" aria-hidden="true" />
      </span>
      <p className="max-w-md text-sm text-muted-foreground">{text}</p>
    </div>
  );
}
