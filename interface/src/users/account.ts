import { typedAddressMatches } from '@/lib/identity';
import type { UserDto } from './types';

/** Whether the account is the signed-in administrator's own; an unknown own address matches nothing. */
export function isSelfAccount(user: Pick<UserDto, 'email'>, canonicalEmail: string | null | undefined): boolean {
  const own = canonicalEmail ?? '';
  return own.trim() !== '' && typedAddressMatches(own, user.email);
}
