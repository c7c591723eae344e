import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { IconTile, type IconTileProps } from './icon-tile';

export interface PageTitleProps {
  icon: LucideIcon;
  /** The tile's tint, or classes of its own (the brand's) in `tileClassName`. */
  variant?: IconTileProps['variant'];
  tileClassName?: string;
  title: string;
  /** A line under the title, such as how many rows the list holds. */
  note?: ReactNode;
  /** The page's own controls, at the right. */
  children?: ReactNode;
}

/** The top row of a tab's page: its tile and title, and its controls. */
export function PageTitle({ icon: Icon, variant, tileClassName, title, note, children }: PageTitleProps) {
  return (
    <div className="flex flex-wrap items-center justify-between gap-4">
      <div className="flex items-center gap-3">
        <IconTile variant={variant} size="md" className={tileClassName}>
          <Icon aria-hidden="true" />
        </IconTile>
        <div>
          <h1 className="text-xl font-semibold">{title}</h1>
          {note !== undefined && <p className="text-sm text-muted-foreground">{note}</p>}
        </div>
      </div>
      {children}
    </div>
  );
}
