import { displayNameOf } from './format';

export const AVATAR_TINTS = [
  'bg-[#e0e7ff] text-[#4338ca]',
  'bg-[#dbeafe] text-[#1d4ed8]',
  'bg-[#f3e8ff] text-[#7e22ce]',
  'bg-[#cffafe] text-[#0e7490]',
  'bg-[#e2e8f0] text-[#334155]',
  'bg-[#ede9fe] text-[#6d28d9]',
] as const;

export type AvatarTint = (typeof AVATAR_TINTS)[number];

const FNV_OFFSET_BASIS = 2166136261;
const FNV_PRIME = 16777619;

/** A stable tint per key: 32-bit FNV-1a over UTF-16 code units, read as signed. */
export function avatarTint(key: string): AvatarTint {
  let hash = FNV_OFFSET_BASIS;
  for (let index = 0; index < key.length; index += 1) {
    hash = Math.imul(hash ^ key.charCodeAt(index), FNV_PRIME);
  }
  // Math.imul already yields the signed reading; the empty key keeps the basis as it is.
  const value = key.length === 0 ? FNV_OFFSET_BASIS : Math.abs(hash | 0);
  return AVATAR_TINTS[value % AVATAR_TINTS.length] as AvatarTint;
}

function firstCharacter(text: string): string {
  return (Array.from(text)[0] ?? '').toLocaleUpperCase();
}

/** Up to two capitals from the first two words of the name, else the fallback's first, else "?". */
export function initialsOf(name: string, fallback: string): string {
  const words = name
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '');
  if (words.length > 0) return words.slice(0, 2).map(firstCharacter).join('');
  const initial = firstCharacter(fallback.trim());
  return initial === '' ? '?' : initial;
}

export interface OwnerIdentity {
  kind: 'user' | 'group';
  label: string;
  monogram: string;
  tint: AvatarTint;
}

export function groupIdentity(group: { id: number | string; name: string }): OwnerIdentity {
  const id = String(group.id);
  const label = group.name === '' ? id : group.name;
  return { kind: 'group', label, monogram: initialsOf(group.name, label), tint: avatarTint(id) };
}

export function groupOwnerIdentity(group: { owner: string; ownerName: string }): OwnerIdentity {
  const label = group.ownerName === '' ? group.owner : group.ownerName;
  return { kind: 'user', label, monogram: initialsOf(group.ownerName, label), tint: avatarTint(group.owner) };
}

/** What naming an account needs: a user or a group member alike. */
export interface NamedAccount {
  name: string;
  email: string;
  contactEmail: string | null;
}

/** The address people know the account by: the contact email when set, else the login email. */
export function shownAddressOf(account: Omit<NamedAccount, 'name'>): string {
  return displayNameOf(account.contactEmail, account.email);
}

/** A typed confirmation of an account's address counts regardless of case and surrounding blanks. */
export function typedAddressMatches(typed: string, email: string): boolean {
  return typed.trim().toLowerCase() === email.trim().toLowerCase();
}

/** How toasts and confirmations name an account. */
export function accountLabelOf(account: NamedAccount): string {
  return account.name !== '' ? account.name : shownAddressOf(account);
}

export interface LibraryOwner {
  owner: string;
  ownerName: string;
  /** Trashed libraries carry none: pass "". */
  ownerContactEmail: string;
  groupName: string | null;
}

/**
 * A library's owner as `OwnerCell` shows it. A group owner is named by its group's name first: the
 * trash sends the number before "@" as `ownerName` of a group-owned library.
 */
export function libraryOwnerIdentity(library: LibraryOwner): OwnerIdentity {
  const isGroup = library.groupName !== null;
  const named = isGroup ? [library.groupName ?? '', library.ownerName] : [library.ownerName];
  const label = named.find((name) => name !== '') ?? displayNameOf(library.ownerContactEmail, library.owner);
  return {
    kind: isGroup ? 'group' : 'user',
    label,
    monogram: initialsOf(library.ownerName, label),
    tint: avatarTint(library.owner),
  };
}
