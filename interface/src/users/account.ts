import type { UserDto } from './types';

const normalised = (text: string) => text.trim().toLowerCase();

/** A typed confirmation counts regardless of case and surrounding blanks. */
export function typedAddressMatches(typed: string, email: string): boolean {
  return normalised(typed) === normalised(email);
}

/** Whether the account is the signed-in administrator's own; an unknown own address matches nothing. */
export function isSelfAccount(user: Pick<UserDto, 'email'>, canonicalEmail: string | null | undefined): boolean {
  const own = normalised(canonicalEmail ?? '');
  return own !== '' && own === normalised(user.email);
}
