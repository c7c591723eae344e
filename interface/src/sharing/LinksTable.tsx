import { Fragment } from 'react';
import { Eye, EyeOff, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { DataTable, type TableColumn } from '@/components/ui/data-table';
import { IconButton } from '@/components/ui/icon-button';
import { useRowNameIds } from '@/components/ui/row-name-ids';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { formatRelativeTime } from '@/i18n/relative-time';
import { useLanguage } from '@/i18n/useLanguage';
import { cn } from '@/lib/cn';
import { focusKeyOf } from '@/lib/focus-return';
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
  const nameId = useRowNameIds();
  const language = useLanguage();
  const columns: TableColumn[] = [
    { key: 'name', label: t(kind === 'upload' ? 'links.colPath' : 'links.colName') },
    { key: 'creator', label: t('links.creator') },
    { key: 'created', label: t('links.created') },
    { key: 'views', label: t('links.views'), align: 'end' },
    { key: 'expires', label: t('links.expires') },
    { key: 'actions', label: t('links.rowActions'), srOnly: true },
  ];
  return (
    <DataTable columns={columns} minWidth="52rem">
      {links.map((link, index) => {
        const open = link.token === openToken;
        const shown = creatorLabel(link);
        const created = link.ctime === null ? null : formatRelativeTime(link.ctime, language, now);
        return (
          <Fragment key={link.token}>
            <TableRow {...focusKeyOf('link', link.token)}>
              <TableCell id={nameId(index)} className="max-w-[18rem] truncate font-medium">
                {link.name}
              </TableCell>
              <TableCell>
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
              </TableCell>
              <TableCell>
                {created ?? <span className="text-muted-foreground">{t('links.createdUnknown')}</span>}
              </TableCell>
              <TableCell align="end" className="font-mono tabular-nums">
                {link.viewCnt}
              </TableCell>
              <TableCell>
                <LinkExpiryCell expiry={linkExpiry(link)} locale={language} now={now} />
              </TableCell>
              <TableCell>
                <span className="flex justify-end gap-1">
                  <IconButton
                    label={t(open ? 'links.hideDetails' : 'links.details')}
                    describedBy={nameId(index)}
                    onClick={() => onToggleDetails(link.token)}
                    icon={open ? EyeOff : Eye}
                  />
                  <IconButton
                    label={t('links.revoke')}
                    describedBy={nameId(index)}
                    destructive
                    onClick={() => onRevoke(link)}
                    icon={Trash2}
                  />
                </span>
              </TableCell>
            </TableRow>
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
    </DataTable>
  );
}
