/** Release notes of the manifest: language notes, choosing one, and its small mark-up. */

export type NotesByLanguage = Record<string, string>;

export type Span = { text: string; mark: 'bold' | 'italic' | null };
export type NotesBlock = { kind: 'list'; items: Span[][] } | { kind: 'paragraph'; spans: Span[] };

const usable = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** The manifest's `notes_i18n` texts that are not blank, or null when it has none. */
export function releaseNotesByLanguage(raw: unknown): NotesByLanguage | null {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw) || !('notes_i18n' in raw)) return null;
  const notes = (raw as { notes_i18n: unknown }).notes_i18n;
  const kept: NotesByLanguage = {};
  if (typeof notes === 'object' && notes !== null && !Array.isArray(notes)) {
    for (const [code, text] of Object.entries(notes)) if (usable(text)) kept[code] = text;
  }
  if (Object.keys(kept).length > 0) return kept;
  console.warn('[updates] a notes_i18n jelen van, de egyetlen nyelven sem használható:', notes);
  return null;
}

/** The notes in the interface language, else in English, else the manifest's body. */
export function pickReleaseNotes(
  byLanguage: NotesByLanguage | null,
  body: string | null,
  language: string,
): string | null {
  const base = language.split('-')[0] ?? language;
  for (const candidate of [byLanguage?.[base], byLanguage?.en, body]) if (usable(candidate)) return candidate;
  return null;
}

// Bold first at each place, so "**a**" never reads as an empty italic.
const EMPHASIS = /\*\*([^*]+)\*\*|\*([^*]+)\*/g;

export function parseEmphasis(line: string): Span[] {
  const spans: Span[] = [];
  let from = 0;
  for (const match of line.matchAll(EMPHASIS)) {
    if (match.index > from) spans.push({ text: line.slice(from, match.index), mark: null });
    spans.push(match[1] !== undefined ? { text: match[1], mark: 'bold' } : { text: match[2]!, mark: 'italic' });
    from = match.index + match[0].length;
  }
  if (from < line.length || spans.length === 0) spans.push({ text: line.slice(from), mark: null });
  return spans;
}

const LIST_MARKER = /^[-*+]\s+/;

export function parseReleaseNotes(text: string): NotesBlock[] {
  const blocks: NotesBlock[] = [];
  for (const chunk of text.trim().split(/\n\s*\n/)) {
    const lines = chunk
      .split('\n')
      .map((line) => line.trim())
      .filter((line) => line !== '');
    if (lines.length === 0) continue;
    if (lines.every((line) => LIST_MARKER.test(line))) {
      blocks.push({ kind: 'list', items: lines.map((line) => parseEmphasis(line.replace(LIST_MARKER, ''))) });
    } else {
      blocks.push({ kind: 'paragraph', spans: parseEmphasis(lines.join(' ')) });
    }
  }
  return blocks;
}
