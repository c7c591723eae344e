import { Channel, invoke } from '@/ipc/bridge';
import type { ProgressEvent } from '@/ipc/progress';
import type {
  LibraryShares,
  LinkDetail,
  LinkKind,
  LinkOrderBy,
  LinkPage,
  ShareEntry,
  ShareMap,
  ShareReport,
  ShareTarget,
  SortDirection,
  UserAccess,
} from './types';

export const listLibraryShares = (repoId: string) => invoke<LibraryShares>('list_library_shares', { repoId });
/** The target goes back as it was listed; its name is ignored by the native side. */
export const updateLibraryShare = (repoId: string, target: ShareTarget, permission: string) =>
  invoke<ShareEntry>('update_library_share', { repoId, target, permission });
export const revokeLibraryShare = (repoId: string, target: ShareTarget) =>
  invoke<null>('revoke_library_share', { repoId, target });

export const listLinks = (
  kind: LinkKind,
  page: number,
  perPage: number,
  orderBy: LinkOrderBy | null,
  direction: SortDirection | null,
) => invoke<LinkPage>('list_links', { kind, page, perPage, orderBy, direction });
export const getLink = (kind: LinkKind, token: string) => invoke<LinkDetail>('get_link', { kind, token });
export const revokeLink = (kind: LinkKind, token: string) => invoke<null>('revoke_link', { kind, token });

export const listUserAccess = (email: string) => invoke<UserAccess>('list_user_access', { email });

/** The server-wide map; its progress messages go to the handler while it runs. */
export const listShareMap = (onMessage: (message: ProgressEvent) => void) =>
  invoke<ShareMap>('list_share_map', { onProgress: new Channel<ProgressEvent>(onMessage) });
export const exportShareReport = (path: string, report: ShareReport) =>
  invoke<null>('export_share_report', { path, report });
