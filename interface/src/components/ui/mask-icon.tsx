import type { LucideIcon } from 'lucide-react';
import { renderToStaticMarkup } from 'react-dom/server';
import { cn } from '@/lib/cn';

// An icon of the kit's set drawn as one box in the text's colour, masked by the icon's picture. A view
// that shows an icon in each of hundreds of cells (the sharing grid) uses it: the page lays out an
// inline SVG, with its paths, many times slower than a box, and the picture is made once per icon.
const masks = new Map<LucideIcon, string>();

function maskOf(icon: LucideIcon): string {
  let mask = masks.get(icon);
  if (mask === undefined) {
    const Icon = icon;
    const picture = `data:image/svg+xml,${encodeURIComponent(renderToStaticMarkup(<Icon />))}`;
    mask = `url("${picture}")`;
    masks.set(icon, mask);
    // Read into the page's image cache now, so the first box masked by it does not wait for it.
    new Image().src = picture;
  }
  return mask;
}

/**
 * Makes an icon's picture ahead of its first box: a view about to show many at once (a switch to the
 * sharing grid) has it made while the window is idle.
 */
export function prepareMaskIcon(icon: LucideIcon): void {
  maskOf(icon);
}

export interface MaskIconProps {
  icon: LucideIcon;
  /** What a screen reader is told the icon means; without it the icon is left out for them. */
  label?: string;
  /** Its size (`size-3.5`) and colour (`text-…`). */
  className?: string;
}

export function MaskIcon({ icon, label, className }: MaskIconProps) {
  const mask = maskOf(icon);
  return (
    <span
      {...(label === undefined ? { 'aria-hidden': true } : { role: 'img', 'aria-label': label })}
      className={cn('inline-block shrink-0 bg-current', className)}
      style={{ maskImage: mask, WebkitMaskImage: mask, maskSize: 'contain', WebkitMaskSize: 'contain' }}
    />
  );
}
