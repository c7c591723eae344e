import type { TFunction } from 'i18next';
import type { AccessText } from './access';
import { permissionText } from './permission-text';

/** An access text with its permission code translated first. */
export function translateAccessText(t: TFunction, text: AccessText): string {
  const values: Record<string, string> = {};
  if (text.permission !== undefined) values.permission = permissionText(t, text.permission);
  if (text.group !== undefined) values.group = text.group;
  return t(text.key, values);
}
