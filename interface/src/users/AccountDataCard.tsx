import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { useLanguage } from '@/i18n/useLanguage';
import { formatDate, formatDateTime } from '@/lib/format';
import { shownAddressOf } from '@/lib/identity';
import type { UserDto } from './types';

const readable = (text: string | null, format: (text: string) => string | null) =>
  text === null ? null : format(text);

export function AccountDataCard({ user }: { user: UserDto }) {
  const { t } = useTranslation();
  const language = useLanguage();
  const dateTime = (text: string) => formatDateTime(text, language);
  const rows: Array<[string, string]> = [];
  if (shownAddressOf(user) !== user.email) rows.push([t('users.loginIdentifier'), user.email]);
  rows.push([t('users.created'), readable(user.createTime, (text) => formatDate(text, language)) ?? '—']);
  rows.push([t('users.lastActivityAt'), readable(user.lastAccessTime, dateTime) ?? t('users.never')]);
  rows.push([t('users.lastLoginAt'), readable(user.lastLogin, dateTime) ?? t('users.never')]);
  const heading = t('users.accountData');
  return (
    <Card>
      <CardContent className="space-y-3 p-6">
        <h3 className="text-sm font-semibold">{heading}</h3>
        <dl aria-label={heading} className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-sm">
          {rows.map(([label, value]) => (
            <div key={label} className="contents">
              <dt className="text-muted-foreground">{label}</dt>
              <dd className="break-all">{value}</dd>
            </div>
          ))}
        </dl>
      </CardContent>
    </Card>
  );
}
