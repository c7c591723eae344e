import { ChevronRight } from 'lucide-react';
import { Fragment, useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { focusKeyOf, returnFocus } from '@/lib/focus-return';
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
  const here = useRef<HTMLSpanElement>(null);
  const previous = useRef(folder);
  // The control that opened the folder is gone with the listing it stood in. Up the path, the focus
  // goes to the folder just left, in the new listing; down, to the path's last step. It starts with
  // the new path's commit, before any timer: the way back into the folder left is still watching and
  // would otherwise take the focus lost here to its own fallback, this path's last step.
  useLayoutEffect(() => {
    const left = previous.current;
    previous.current = folder;
    if (left === folder) return;
    const child = left.startsWith(folder) ? (left.slice(folder.length).split('/')[0] ?? '') : '';
    const key = child === '' ? null : focusKeyOf('entry', child)['data-focus-key'];
    returnFocus({ element: null, key, name: child }, () => here.current);
  }, [folder]);
  return (
    <nav aria-label={t('contents.folderPath')} className="flex flex-wrap items-center gap-1 text-sm">
      {crumbs.map((crumb, index) => (
        <Fragment key={crumb.path}>
          {index > 0 && <ChevronRight className="size-4 text-muted-foreground" aria-hidden="true" />}
          {index === crumbs.length - 1 ? (
            <span ref={here} aria-current="location" className="font-mono">
              {crumb.label}
            </span>
          ) : (
            <button
              type="button"
              className="rounded px-1 text-primary hover:underline disabled:opacity-50"
              disabled={disabled}
              // The root's step shows "/" and is read as the library's root.
              aria-label={index === 0 ? t('contents.rootFolder') : undefined}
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
