import { dateTimeFormat, numberFormat } from './intl-formatters';

// Sizes are decimal throughout: 1 KB = 1000 bytes, 1 GB = 10^9 bytes.
const GIGABYTE = 1_000_000_000;
const byteUnits = ['KB', 'MB', 'GB', 'TB'] as const;

function decimal(value: number, locale: string, maximumFractionDigits: number): string {
  // Intl rounds half away from zero ("halfExpand"), its default.
  return numberFormat(locale, { maximumFractionDigits }).format(value);
}

function roundToTenth(value: number): number {
  return Math.round(value * 10) / 10;
}

export function formatBytes(bytes: number, locale: string): string {
  if (bytes < 1000) return `${bytes} B`;
  let value = bytes / 1000;
  let unit = 0;
  // Decide on the rounded value, so a size never reads as 1000 KB.
  while (unit < byteUnits.length - 1 && roundToTenth(value) >= 1000) {
    value /= 1000;
    unit += 1;
  }
  return `${decimal(value, locale, 1)} ${byteUnits[unit]}`;
}

export function formatGigabytes(bytes: number, locale: string): string {
  return `${decimal(bytes / GIGABYTE, locale, 1)} GB`;
}

export function formatCount(value: number, locale: string): string {
  return decimal(value, locale, 0);
}

// The values of the interface texts that are quantities: counts, totals, ranges, page numbers and page
// counts, limits. An identifier, year, port, code or version keeps its plain digits, whatever its size.
export const QUANTITY_VALUE_NAMES: ReadonlySet<string> = new Set([
  'count',
  'total',
  'from',
  'to',
  'done',
  'loaded',
  'connected',
  'page',
  'pages',
  'max',
  'days',
  'percent',
]);

/** How one value of a text is written; `typedBack` keeps a quantity in the bare digits a user types back. */
export interface TextValueStyle {
  typedBack?: boolean;
}

/**
 * A value put into an interface text: a quantity is written with the language's digit grouping, unless
 * the user is to type it back, when it stands as the bare digits that confirm it.
 */
export function formatTextValue(
  value: unknown,
  name: string | undefined,
  locale: string,
  style: TextValueStyle = {},
): unknown {
  if (typeof value !== 'number' || name === undefined || !QUANTITY_VALUE_NAMES.has(name)) return value;
  return style.typedBack === true ? String(value) : formatCount(value, locale);
}

/**
 * The options of a text that shows a count the user confirms by typing it: the count in bare digits,
 * the same in every language ("1284", never "1,284" or "1.284").
 */
export const typedBackCount = (count: number) => ({
  count,
  formatParams: { count: { typedBack: true } satisfies TextValueStyle },
});

export function gigabytesToBytes(gigabytes: number): number {
  return Math.round(gigabytes * GIGABYTE);
}

export function bytesToGigabytes(bytes: number): number {
  return bytes / GIGABYTE;
}

export interface CapacityUsage {
  percent: number;
  rawPercent: number;
  overCapacity: boolean;
}

export function capacityUsage(used: number, capacity: number | null): CapacityUsage | null {
  if (capacity === null || capacity <= 0) return null;
  const rawPercent = (used / capacity) * 100;
  return { percent: Math.min(100, rawPercent), rawPercent, overCapacity: rawPercent > 100 };
}

// RFC 3339: a full date, "T" or a blank, a time with optional fraction, and "Z" or an offset.
const rfc3339 = /^\d{4}-\d{2}-\d{2}[Tt ]\d{2}:\d{2}:\d{2}(\.\d+)?([Zz]|[+-]\d{2}:\d{2})$/;

function readDateTime(text: string): Date | null {
  if (!rfc3339.test(text)) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function formatDateTime(text: string, locale: string): string | null {
  const date = readDateTime(text);
  return date ? dateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(date) : null;
}

export function formatDate(text: string, locale: string): string | null {
  const date = readDateTime(text);
  return date ? dateTimeFormat(locale, { dateStyle: 'medium' }).format(date) : null;
}

export function displayNameOf(preferred: string | null | undefined, fallback: string): string {
  const trimmed = preferred?.trim() ?? '';
  return trimmed !== '' ? trimmed : fallback.trim();
}
