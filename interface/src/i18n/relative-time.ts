import { relativeTimeFormat } from '@/lib/intl-formatters';

const units: ReadonlyArray<{ unit: Intl.RelativeTimeFormatUnit; length: number; limit: number }> = [
  { unit: 'second', length: 1_000, limit: 60 },
  { unit: 'minute', length: 60_000, limit: 60 },
  { unit: 'hour', length: 3_600_000, limit: 24 },
  { unit: 'day', length: 86_400_000, limit: 30 },
  { unit: 'month', length: 2_592_000_000, limit: 12 },
  { unit: 'year', length: 31_536_000_000, limit: Number.POSITIVE_INFINITY },
];

/** "3 days ago", "in 2 hours", "yesterday"… in the given language, or null for an unreadable time. */
export function formatRelativeTime(iso: string, language: string, now: number): string | null {
  const time = Date.parse(iso);
  if (Number.isNaN(time)) return null;
  const difference = time - now;
  const format = relativeTimeFormat(language, { numeric: 'auto' });
  for (const { unit, length, limit } of units) {
    // Half-way values round upwards; "+ 0" turns a negative zero into zero.
    const value = Math.floor(difference / length + 0.5) + 0;
    if (Math.abs(value) < limit) return format.format(value, unit);
  }
  return null;
}
