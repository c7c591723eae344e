import type { TFunction } from 'i18next';
import { permissionLabel } from '@/lib/permission-label';

/** The translated label of a permission code ("Read only", … or the server's own code named). */
export function permissionText(t: TFunction, code: string): string {
  const label = permissionLabel(code);
  return t(label.key, label.values);
}
