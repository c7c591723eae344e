import { Fragment } from 'react';
import { ChevronRight, House } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { buildNasBreadcrumbs, type NasCrumb } from './breadcrumbs';
import { nasDropTarget } from './drop-target';

export interface NasBreadcrumbsProps {
  path: string;
  rootLabel: string | null;
  disabled: boolean;
  onNavigate: (path: string) => void;
  /** Dropped text onto a crumb above the current folder. */
  onDrop: (text: string, destination: string) => void;
}

/** The path to the current folder; every folder above it is a button and a drop target. */
export function NasBreadcrumbs({ path, rootLabel, disabled, onNavigate, onDrop }: NasBreadcrumbsProps) {
  const { t } = useTranslation();
  const crumbs = buildNasBreadcrumbs(path, rootLabel);
  const content = (crumb: NasCrumb) =>
    crumb.label ?? (
      <>
        <House aria-hidden="true" className="size-4" />
        <span className="sr-only">{t('nas.rootFolder')}</span>
      </>
    );

  return (
    <nav aria-label={t('nas.folderPath')} className="flex flex-wrap items-center gap-1 text-sm">
      {crumbs.map((crumb, index) => (
        <Fragment key={crumb.path}>
          {index > 0 && <ChevronRight aria-hidden="true" className="size-4 text-muted-foreground" />}
          {index === crumbs.length - 1 ? (
            <span aria-current="location" className="inline-flex items-center font-mono">
              {content(crumb)}
            </span>
          ) : (
            // The wrapper takes drops even while the button is disabled.
            <span {...nasDropTarget((text) => onDrop(text, crumb.path))}>
              <button
                type="button"
                disabled={disabled}
                className="inline-flex items-center rounded px-1 py-0.5 text-primary hover:bg-muted disabled:opacity-50"
                onClick={() => onNavigate(crumb.path)}
              >
                {content(crumb)}
              </button>
            </span>
          )}
        </Fragment>
      ))}
    </nav>
  );
}
