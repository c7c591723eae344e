import { ChevronRight } from 'lucide-react';
import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import { breadcrumbsOf } from './paths';

export interface BreadcrumbsProps {
  folder: string;
  disabled: boolean;
  onOpen: (path: string) => void;
}

/** The folder's path from the root; every crumb but the last opens its folder. */
export function Breadcrumbs({ folder, disabled, onOpen }: BreadcrumbsProps) {
  const { t } = useTranslation();
  const crumbs = breadcrumbsOf(folder);
  return (
    <nav aria-label={t('contents.folderPath')} className="flex flex-wrap items-center gap-1 text-sm">
      {crumbs.map((crumb, index) => (
        <Fragment key={crumb.path}>
          {index > 0 && <ChevronRight className="size-4 text-muted-foreground" aria-hidden="true" />}
          {index === crumbs.length - 1 ? (
            <span className="font-mono">{crumb.label}</span>
          ) : (
            <button
              type="button"
              className="rounded px-1 text-primary hover:underline disabled:opacity-50"
              disabled={disabled}
              onClick={() => onOpen(crumb.path)}
            >
              {crumb.label}
            </button>
          )}
        </Fragment>
      ))}
    </nav>
  );
}
