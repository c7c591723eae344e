import { describe, expect, it } from 'vitest';
import { buildShareMatrixRows, countPermissionColumns, directShareOf } from './share-matrix';
import type { ShareEntry } from './types';

const user = (email: string, name: string, permission: string): ShareEntry => ({
  target: { kind: 'user', email, name },
  permission,
});
const group = (id: number, name: string, permission: string): ShareEntry => ({
  target: { kind: 'group', id, name },
  permission,
});
const library = { owner: 'o@x.hu', ownerName: 'Olga', ownerContactEmail: '', groupName: null };

describe('the share matrix', () => {
  it('puts the owner first, then groups, then users, each by label in the language, server order on ties', () => {
    const rows = buildShareMatrixRows(
      library,
      [user('z@x.hu', 'Zoe', 'r'), user('ann@x.hu', '', 'rw'), user('b@x.hu', 'Zoe', 'admin')],
      [group(9, 'sales', 'r'), group(3, '', 'rw'), group(4, 'Sales', 'r')],
      'en',
    );
    expect(rows.map((row) => row.key)).toEqual([
      'owner',
      'group:3',
      'group:9',
      'group:4',
      'user:ann@x.hu',
      'user:z@x.hu',
      'user:b@x.hu',
    ]);
    expect(rows[0]).toMatchObject({ kind: 'owner', permission: null, tone: 'full', iconKind: 'owner' });
    expect(rows[0]?.identity.label).toBe('Olga');
    expect(rows[4]?.identity).toMatchObject({ label: 'ann@x.hu', monogram: 'A', kind: 'user' });
    expect(rows[1]?.identity.label).toBe('3');
  });

  it('counts the known codes per column and leaves the server-own codes out', () => {
    const rows = buildShareMatrixRows(
      library,
      [user('a@x', '', 'r'), user('b@x', '', 'cloud-edit'), user('c@x', '', 'admin')],
      [group(1, 'G', 'r'), group(2, 'H', 'RW')],
      'en',
    );
    expect(countPermissionColumns(rows)).toEqual({ admin: 1, rw: 0, r: 2 });
    expect(rows.filter((row) => row.isUnknownCode).map((row) => row.key)).toEqual(['group:2', 'user:b@x']);
  });

  it('marks a group member who also holds a direct share, matched by the exact email', () => {
    const direct = [group(5, 'G', 'admin'), user('ann@x.hu', 'Ann', 'admin'), user('bob@x.hu', '', 'preview')];
    expect(directShareOf({ email: 'ann@x.hu' }, direct, 'r')).toEqual({ directPermission: 'admin', comparable: true });
    expect(directShareOf({ email: 'ann@x.hu' }, direct, 'custom-1')).toEqual({
      directPermission: 'admin',
      comparable: false,
    });
    expect(directShareOf({ email: 'bob@x.hu' }, direct, 'r')).toEqual({
      directPermission: 'preview',
      comparable: false,
    });
    expect(directShareOf({ email: 'Ann@x.hu' }, direct, 'r')).toBeNull();
    expect(directShareOf({ email: 'cy@x.hu' }, [], 'r')).toBeNull();
  });
});
