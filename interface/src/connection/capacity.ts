import { bytesToGigabytes, gigabytesToBytes } from '@/lib/format';

/** The capacity field's text for stored bytes: gigabytes of 10^9 bytes, shortest decimal form. */
export function capacityText(bytes: number | null): string {
  return bytes === null ? '' : String(bytesToGigabytes(bytes));
}

/** The bytes to store for the field's text; empty, unreadable, zero or negative means no capacity. */
export function capacityBytes(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const gigabytes = Number(trimmed);
  if (!Number.isFinite(gigabytes) || gigabytes <= 0) return null;
  return gigabytesToBytes(gigabytes);
}
