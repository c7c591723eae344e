import type { TFunction } from 'i18next';
import { permissionLabel } from '@/lib/permission-label';

/** The translated label of a permission code ("Read only", … or the server's own code named). */
export function permissionText(t: TFunction, code: string): string {
  const label = permissionLabel(code);
  return t(label.key, label.values);
}

/**
 * The label of a permission code split for a line cut to its room: a code of the server's own,
 * the one part that tells two such labels apart, is the end that is kept.
 */
export function permissionTextParts(t: TFunction, code: string): { text: string; kept: string } {
  const whole = permissionText(t, code);
  const at = permissionLabel(code).values ? whole.lastIndexOf(code) : -1;
  if (at < 0) return { text: whole, kept: '' };
  // The space before the code goes with it: at the end of the cut part a line would drop it.
  const lead = whole.slice(0, at).trimEnd();
  return { text: lead, kept: whole.slice(lead.length) };
}
