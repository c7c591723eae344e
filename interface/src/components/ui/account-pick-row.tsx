import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import { accountLabelOf, shownAddressOf, type NamedAccount } from '@/lib/identity';
import { CheckMark } from './checkbox';
import { StatusPill } from './status-pill';
import { UserAvatar } from './user-avatar';

export interface AccountPickRowProps {
  account: NamedAccount & { isActive: boolean };
  selected: boolean;
  /** A list that picks several shows a check box mirroring the choice. */
  check?: boolean;
  onClick: () => void;
}

/** A row's height: the avatar between the button's padding, on one line whatever the texts (they are cut). */
export const ACCOUNT_PICK_ROW_HEIGHT = 44;

/** The room a picker's list leaves under each of its rows, and the class of its items that makes it. */
export const PICK_ROW_GAP = { px: 2, itemClassName: 'pb-0.5' } as const;

/** One account of a picker's list: pressed while chosen. */
export function AccountPickRow({ account, selected, check = false, onClick }: AccountPickRowProps) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onClick}
      className={cn(
        'flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm hover:bg-muted',
        selected && 'bg-muted',
      )}
    >
      {check && <CheckMark checked={selected} />}
      <UserAvatar user={account} size="xs" />
      <span className="min-w-0 flex-1 truncate">{accountLabelOf(account)}</span>{' '}
      <span className="hidden font-mono text-xs text-muted-foreground sm:inline">{shownAddressOf(account)}</span>
      {!account.isActive && ' '}
      {!account.isActive && (
        <StatusPill status="offline" size="sm">
          {t('users.inactive')}
        </StatusPill>
      )}
    </button>
  );
}
