import { describe, expect, it } from 'vitest';
import {
  AVATAR_TINTS,
  avatarTint,
  groupIdentity,
  groupOwnerIdentity,
  initialsOf,
  libraryOwnerIdentity,
} from './identity';

describe('avatarTint', () => {
  it.each([
    ['a', 0],
    ['abc', 5],
    ['42', 5],
    ['', 1],
  ])('key %j gets tint %d', (key, index) => {
    expect(avatarTint(key)).toBe(AVATAR_TINTS[index]);
  });

  it('hashes UTF-16 code units, so the same key always gets the same tint', () => {
    expect(avatarTint('ő@example.org')).toBe(avatarTint('ő@example.org'));
    expect(AVATAR_TINTS).toContain(avatarTint('😀'));
  });
});

describe('initialsOf', () => {
  it.each([
    ['  ada   lovelace  king ', 'x', 'AL'],
    ['ada', 'x', 'A'],
    ['   ', ' zed', 'Z'],
    ['', '  ', '?'],
    ['𝒜da 𝒷ob', '', '𝒜𝒷'],
    ['élise ödön', '', 'ÉÖ'],
  ])('%j with fallback %j gives %j', (name, fallback, expected) => {
    expect(initialsOf(name, fallback)).toBe(expected);
  });
});

describe('owner identities', () => {
  it('names a group by its name, or by its id when the name is empty', () => {
    expect(groupIdentity({ id: 42, name: 'Sales team' })).toEqual({
      kind: 'group',
      label: 'Sales team',
      monogram: 'ST',
      tint: avatarTint('42'),
    });
    expect(groupIdentity({ id: 7, name: '' })).toMatchObject({ label: '7', monogram: '7' });
  });

  it("keys a group owner's tint by the account, not the shown name", () => {
    expect(groupOwnerIdentity({ owner: 'ada@example.org', ownerName: 'Ada King' })).toEqual({
      kind: 'user',
      label: 'Ada King',
      monogram: 'AK',
      tint: avatarTint('ada@example.org'),
    });
    expect(groupOwnerIdentity({ owner: 'bob@example.org', ownerName: '' })).toMatchObject({
      label: 'bob@example.org',
      monogram: 'B',
    });
  });
});

describe('libraryOwnerIdentity', () => {
  const base = { owner: ' o@x.test ', ownerName: '', ownerContactEmail: '', groupName: null };
  it.each([
    ['a user by name', { ownerName: 'Ann Lee' }, 'user', 'Ann Lee', 'AL'],
    ['a user by contact address', { ownerContactEmail: ' ann@x.test ' }, 'user', 'ann@x.test', 'A'],
    ['a user by id', {}, 'user', 'o@x.test', 'O'],
    [
      'a group by its name first',
      { owner: '3@seafile_group', groupName: 'Sales', ownerName: '3' },
      'group',
      'Sales',
      '3',
    ],
    ['a group by owner name', { owner: '3@seafile_group', groupName: '', ownerName: 'Ops' }, 'group', 'Ops', 'O'],
    ['a group with no names', { owner: '3@seafile_group', groupName: '' }, 'group', '3@seafile_group', '3'],
  ] as const)('names %s', (_case, change, kind, label, monogram) => {
    const library = { ...base, ...change };
    expect(libraryOwnerIdentity(library)).toEqual({ kind, label, monogram, tint: avatarTint(library.owner) });
  });
});
