import type { StrongestPermission } from './types';

export type Tone = 'full' | 'readOnly' | 'none' | 'unknown';
export type PermissionIconKind = 'owner' | 'folderAdmin' | 'write' | 'read' | 'none' | 'unknown';

export interface PermissionTone {
  tone: Tone;
  iconKind: PermissionIconKind;
}

/** A tone with whether the permission behind it is only a lower bound (shown with a "?"). */
export interface AccessTone extends PermissionTone {
  uncertain: boolean;
}

/** Solid marks: bars, dots. */
export const TONE_FILL: Readonly<Record<Tone, string>> = {
  full: 'bg-status-active',
  readOnly: 'bg-status-warning',
  none: 'bg-status-error',
  unknown: 'tone-unknown-fill',
};

/** Badges and pills. */
export const TONE_BADGE: Readonly<Record<Tone, string>> = {
  full: 'bg-status-active-bg text-status-active',
  readOnly: 'bg-status-warning-bg text-status-warning',
  none: 'bg-status-error-bg text-status-error',
  unknown: 'bg-status-offline-bg text-status-offline',
};

export const NO_ACCESS_TONE: AccessTone = { tone: 'none', iconKind: 'none', uncertain: false };

export function permissionTone(permission: string): PermissionTone {
  switch (permission) {
    case 'admin':
      return { tone: 'full', iconKind: 'folderAdmin' };
    case 'rw':
      return { tone: 'full', iconKind: 'write' };
    case 'r':
      return { tone: 'readOnly', iconKind: 'read' };
    default:
      return { tone: 'unknown', iconKind: 'unknown' };
  }
}

/** A lower bound is shown in its tone only when that tone is already full access. */
export function strongestTone(strongest: StrongestPermission): AccessTone {
  switch (strongest.kind) {
    case 'owner':
      return { tone: 'full', iconKind: 'owner', uncertain: false };
    case 'exactly':
      return { ...permissionTone(strongest.permission), uncertain: false };
    case 'atLeast': {
      const tone = permissionTone(strongest.permission);
      return tone.tone === 'full'
        ? { ...tone, uncertain: true }
        : { tone: 'unknown', iconKind: 'unknown', uncertain: true };
    }
    case 'unknown':
      return { tone: 'unknown', iconKind: 'unknown', uncertain: true };
  }
}
