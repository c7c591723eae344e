// Test support: sharing-map rows, failures and group members.
import { commandError } from '@/test/fake-bridge';
import type { GroupMembersEntry, ShareMap, ShareMapFailure, ShareMapMember, ShareMapRow } from './types';

export function userRow(repo: string, email: string, permission: string, name = ''): ShareMapRow {
  return {
    repoId: `id-${repo}`,
    repoName: repo,
    owner: 'owner@x.test',
    ownerName: 'Olga Owner',
    ownerContactEmail: '',
    groupName: null,
    target: { kind: 'user', email, name },
    permission,
  };
}

export function groupRow(repo: string, id: number, permission: string, name = `group ${id}`): ShareMapRow {
  return { ...userRow(repo, '', permission), target: { kind: 'group', id, name } };
}

export function failure(repo: string, shareType: 'user' | 'group', code = 'network'): ShareMapFailure {
  return { repoId: `id-${repo}`, repoName: repo, shareType, error: commandError(code, 'timed out') };
}

export function shareMap(rows: ShareMapRow[], change: Partial<ShareMap> = {}): ShareMap {
  return {
    rows,
    librariesScanned: new Set(rows.map((row) => row.repoId)).size,
    truncated: false,
    failures: [],
    ...change,
  };
}

export const member = (email: string, name = '', contactEmail: string | null = null): ShareMapMember => ({
  email,
  name,
  contactEmail,
});

export function resolved(...members: ShareMapMember[]): GroupMembersEntry {
  return { kind: 'resolved', members, truncated: false };
}

export const failedEntry: GroupMembersEntry = { kind: 'failed', message: 'Network failure' };
