import { Fragment } from 'react';
import { Eye, EyeOff, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '@/components/ui/icon-button';
import { formatRelativeTime } from '@/i18n/relativeTime';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { avatarTint, initialsOf } from '@/lib/identity';
import { LinkDetails } from './LinkDetails';
import { LinkExpiryCell } from './LinkExpiryCell';
import { linkExpiry } from './links-store';
import type { LinkKind, LinkRow } from './types';

export interface LinksTableProps {
  kind: LinkKind;
  links: readonly LinkRow[];
  openToken: string | null;
  onToggleDetails: (token: string) => void;
  onRevoke: (link: LinkRow) => void;
  now?: number;
}

const COLUMN_COUNT = 6;

export const creatorLabel = (link: Pick<LinkRow, 'creatorName' | 'creatorEmail'>) =>
  link.creatorName === '' ? link.creatorEmail : link.creatorName;

export function LinksTable({ kind, links, openToken, onToggleDetails, onRevoke, now = Date.now() }: LinksTableProps) {
  const { t } = useTranslation();
  const language = useLanguage();
  const header = 'px-3 py-2 font-semibold';
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[52rem] text-left text-sm">
        <thead className="border-b border-border text-xs uppercase tracking-wide text-muted-foreground">
          <tr>
            <th scope="col" className={header}>
              {t(kind === 'upload' ? 'links.colPath' : 'links.colName')}
            </th>
            <th scope="col" className={header}>
              {t('links.creator')}
            </th>
            <th scope="col" className={header}>
              {t('links.created')}
            </th>
            <th scope="col" className={cn(header, 'text-right')}>
              {t('links.views')}
            </th>
            <th scope="col" className={header}>
              {t('links.expires')}
            </th>
            <th scope="col" className="px-3 py-2">
              <span className="sr-only">{t('links.rowActions')}</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {links.map((link) => {
            const open = link.token === openToken;
            const shown = creatorLabel(link);
            const created = link.ctime === null ? null : formatRelativeTime(link.ctime, language, now);
            return (
              <Fragment key={link.token}>
                <tr className="border-b border-border last:border-0">
                  <td className="max-w-[18rem] truncate px-3 py-2 font-medium">{link.name}</td>
                  <td className="px-3 py-2">
                    <span className="flex items-center gap-2">
                      <span
                        aria-hidden="true"
                        className={cn(
                          'inline-flex size-6 shrink-0 items-center justify-center rounded-full text-[10px] font-semibold',
                          avatarTint(link.creatorEmail),
                        )}
                      >
                        {initialsOf(link.creatorName, shown)}
                      </span>
                      <span className="truncate">{shown}</span>
                    </span>
                  </td>
                  <td className="px-3 py-2">
                    {created ?? <span className="text-muted-foreground">{t('links.createdUnknown')}</span>}
                  </td>
                  <td className="px-3 py-2 text-right font-mono tabular-nums">{link.viewCnt}</td>
                  <td className="px-3 py-2">
                    <LinkExpiryCell expiry={linkExpiry(link)} locale={language} now={now} />
                  </td>
                  <td className="px-3 py-2">
                    <span className="flex justify-end gap-1">
                      <IconButton
                        label={t(open ? 'links.hideDetails' : 'links.details')}
                        onClick={() => onToggleDetails(link.token)}
                      >
                        {open ? <EyeOff className="size-4" /> : <Eye className="size-4" />}
                      </IconButton>
                      <IconButton label={t('links.revoke')} destructive onClick={() => onRevoke(link)}>
                        <Trash2 className="size-4" />
                      </IconButton>
                    </span>
                  </td>
                </tr>
                {open && (
                  <tr className="border-b border-border bg-muted/40">
                    <td colSpan={COLUMN_COUNT} className="px-6 py-3">
                      <LinkDetails kind={kind} token={link.token} />
                    </td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
