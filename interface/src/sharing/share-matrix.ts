import { collatorCompare } from '@/lib/collator';
import { avatarTint, initialsOf, libraryOwnerIdentity, type OwnerIdentity } from '@/lib/identity';
import type { LibraryDto } from '@/libraries/types';
import { permissionTone, type PermissionIconKind, type Tone } from './tones';
import type { ShareEntry, ShareTarget } from './types';

/** The known permission codes in column order; any other code is the server's own. */
export const PERMISSION_COLUMNS = ['admin', 'rw', 'r'] as const;
export type KnownPermission = (typeof PERMISSION_COLUMNS)[number];

export const isKnownPermission = (code: string): code is KnownPermission =>
  (PERMISSION_COLUMNS as readonly string[]).includes(code);

export function shareTargetKey(target: ShareTarget): string {
  return target.kind === 'user' ? `user:${target.email}` : `group:${target.id}`;
}

export function shareTargetIdentity(target: ShareTarget): OwnerIdentity {
  const key = target.kind === 'user' ? target.email : String(target.id);
  const label = target.name === '' ? key : target.name;
  return { kind: target.kind, label, monogram: initialsOf(target.name, label), tint: avatarTint(key) };
}

export interface ShareMatrixRow {
  key: string;
  kind: 'owner' | 'group' | 'user';
  identity: OwnerIdentity;
  /** Null for the owner row. */
  permission: string | null;
  target: ShareTarget | null;
  isUnknownCode: boolean;
  tone: Tone;
  iconKind: PermissionIconKind;
}

export function shareRowOf(entry: ShareEntry, kind: 'group' | 'user'): ShareMatrixRow {
  return {
    key: shareTargetKey(entry.target),
    kind,
    identity: shareTargetIdentity(entry.target),
    permission: entry.permission,
    target: entry.target,
    isUnknownCode: !isKnownPermission(entry.permission),
    ...permissionTone(entry.permission),
  };
}

/** Orders rows by their identity label in the language's collation; the sort is stable. */
export function byIdentityLabel(language: string) {
  const compare = collatorCompare(language);
  return (a: ShareMatrixRow, b: ShareMatrixRow) => compare(a.identity.label, b.identity.label);
}

/** The owner first, then the groups, then the users, each sorted by label (server order on ties). */
export function buildShareMatrixRows(
  library: Pick<LibraryDto, 'owner' | 'ownerName' | 'ownerContactEmail' | 'groupName'>,
  users: readonly ShareEntry[],
  groups: readonly ShareEntry[],
  language: string,
): ShareMatrixRow[] {
  const order = byIdentityLabel(language);
  const owner: ShareMatrixRow = {
    key: 'owner',
    kind: 'owner',
    identity: libraryOwnerIdentity(library),
    permission: null,
    target: null,
    isUnknownCode: false,
    tone: 'full',
    iconKind: 'owner',
  };
  return [
    owner,
    ...groups.map((entry) => shareRowOf(entry, 'group')).sort(order),
    ...users.map((entry) => shareRowOf(entry, 'user')).sort(order),
  ];
}

/** How many non-owner rows hold each known code; the server's own codes count nowhere. */
export function countPermissionColumns(rows: readonly ShareMatrixRow[]): Record<KnownPermission, number> {
  const counts: Record<KnownPermission, number> = { admin: 0, rw: 0, r: 0 };
  for (const row of rows) {
    if (row.kind !== 'owner' && row.permission !== null && isKnownPermission(row.permission))
      counts[row.permission] += 1;
  }
  return counts;
}

export interface DirectShareMark {
  directPermission: string;
  /** Both the direct and the group's permission are known codes, so they can be compared. */
  comparable: boolean;
}

/** A group member's own direct share of the library, matched by exact email. */
export function directShareOf(
  member: { email: string },
  directShares: readonly ShareEntry[],
  groupPermission: string,
): DirectShareMark | null {
  const direct = directShares.find((entry) => entry.target.kind === 'user' && entry.target.email === member.email);
  if (!direct) return null;
  return {
    directPermission: direct.permission,
    comparable: isKnownPermission(direct.permission) && isKnownPermission(groupPermission),
  };
}
