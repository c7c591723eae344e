import type { NewUserInput, UserUpdateInput } from './types';

// The server counts a megabyte of quota as 10^6 bytes, like every size this
// interface shows, so the edit form converts with the same factor both ways.
const BYTES_PER_MB = 1_000_000;

export type QuotaPatchResult<Patch> = { valid: true; patch: Patch } | { valid: false };
type CreatePatch = Pick<NewUserInput, 'quotaTotalMb'>;
type EditPatch = Pick<UserUpdateInput, 'quotaTotalMb'>;

/** Whole non-negative megabytes written as plain ASCII digits; null for anything else. */
export function parseQuotaMb(text: string): number | null {
  if (!/^[0-9]+$/.test(text)) return null;
  const value = Number(text);
  return Number.isSafeInteger(value) ? value : null;
}

function numberPatch(text: string): QuotaPatchResult<{ quotaTotalMb: number }> {
  const value = parseQuotaMb(text);
  return value === null ? { valid: false } : { valid: true, patch: { quotaTotalMb: value } };
}

/** An empty field creates the account without an individual quota. */
export function quotaPatchForCreate(text: string): QuotaPatchResult<CreatePatch> {
  const trimmed = text.trim();
  return trimmed === '' ? { valid: true, patch: {} } : numberPatch(trimmed);
}

/** Unchanged text leaves the quota alone; emptied text clears it. */
export function quotaPatchForEdit(text: string, initialText: string): QuotaPatchResult<EditPatch> {
  const trimmed = text.trim();
  if (trimmed === initialText.trim()) return { valid: true, patch: {} };
  if (trimmed === '') return { valid: true, patch: { quotaTotalMb: null } };
  return numberPatch(trimmed);
}

/** The edit form's starting text for an account's quota in bytes. */
export function quotaTextOf(quotaTotal: number | null): string {
  return quotaTotal === null ? '' : String(Math.round(quotaTotal / BYTES_PER_MB));
}

export type StorageTone = 'brand' | 'warning' | 'error';

/** The bar's colour follows the unrounded share, so 89.6 % stays brand although it reads 90. */
export function storageTone(rawPercent: number): StorageTone {
  if (rawPercent > 100) return 'error';
  if (rawPercent >= 90) return 'warning';
  return 'brand';
}
