import { displayNameOf } from '@/lib/format';
import type { UserDto } from './types';

const normalised = (text: string) => text.trim().toLowerCase();

/** What naming an account needs: a user or a group member alike. */
export type NamedAccount = Pick<UserDto, 'name' | 'email'> & { contactEmail: string | null };

/** The address people know the account by: the contact email when set, else the login email. */
export function shownAddressOf(user: Omit<NamedAccount, 'name'>): string {
  return displayNameOf(user.contactEmail, user.email);
}

/** How toasts and confirmations name an account. */
export function accountLabelOf(user: NamedAccount): string {
  return user.name !== '' ? user.name : shownAddressOf(user);
}

/** A typed confirmation counts regardless of case and surrounding blanks. */
export function typedAddressMatches(typed: string, email: string): boolean {
  return normalised(typed) === normalised(email);
}

/** Whether the account is the signed-in administrator's own; an unknown own address matches nothing. */
export function isSelfAccount(user: Pick<UserDto, 'email'>, canonicalEmail: string | null | undefined): boolean {
  const own = normalised(canonicalEmail ?? '');
  return own !== '' && own === normalised(user.email);
}
