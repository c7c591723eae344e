import { formatRelativeTime } from '@/i18n/relative-time';

/** The account's last activity relative to now, or null when it never was or cannot be read. */
export function lastActivityOf(lastAccessTime: string | null, language: string, now: number): string | null {
  return lastAccessTime === null ? null : formatRelativeTime(lastAccessTime, language, now);
}
