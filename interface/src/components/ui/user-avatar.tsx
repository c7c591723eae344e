import { cn } from '@/lib/cn';
import { avatarTint, initialsOf, shownAddressOf, type NamedAccount } from '@/lib/identity';

const sizes = {
  xs: 'size-7 text-[11px]',
  sm: 'size-8 text-[11px]',
  lg: 'size-14 text-lg',
} as const;

export interface UserAvatarProps {
  user: NamedAccount;
  size?: keyof typeof sizes;
}

export function UserAvatar({ user, size = 'sm' }: UserAvatarProps) {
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
