import { i18n } from '@/i18n';

/** The failure value of a command, also carried inside partial results. */
export interface CommandError {
  code: string;
  message: string;
  detail: string | null;
}

export function isCommandError(value: unknown): value is CommandError {
  if (typeof value !== 'object' || value === null) return false;
  const candidate = value as Record<string, unknown>;
  return typeof candidate.code === 'string' && typeof candidate.message === 'string';
}

function plainText(value: unknown): string {
  if (typeof value === 'string') return value;
  try {
    if (value instanceof Error) return String(value);
    if (typeof value === 'object' && value !== null) return JSON.stringify(value) ?? String(value);
    return String(value);
  } catch {
    return Object.prototype.toString.call(value);
  }
}

/** The one way any failure becomes display text; never throws. */
export function errorMessage(value: unknown): string {
  if (!isCommandError(value)) return plainText(value);
  const key = `errors.${value.code}`;
  if (!i18n.exists(key)) return value.message;
  // Raw text, then a verbatim insertion: a server's detail is never read as markup
  // or as a placeholder of its own.
  const text = i18n.t(key, { skipInterpolation: true });
  return text.split('{{detail}}').join(value.detail ?? '');
}
