import { cn } from '@/lib/cn';
import { avatarTint, initialsOf } from '@/lib/identity';
import { shownAddressOf, type NamedAccount } from './account';

const sizes = {
  xs: 'size-7 text-[11px]',
  sm: 'size-8 text-[11px]',
  lg: 'size-14 text-lg',
} as const;

export function UserAvatar({ user, size = 'sm' }: { user: NamedAccount; size?: keyof typeof sizes }) {
  return (
    <span
      aria-hidden="true"
      className={cn(
        'inline-flex shrink-0 items-center justify-center rounded-full font-semibold',
        avatarTint(user.email),
        sizes[size],
      )}
    >
      {initialsOf(user.name, shownAddressOf(user))}
    </span>
  );
}
