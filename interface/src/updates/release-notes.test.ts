import { afterEach, describe, expect, it, vi } from 'vitest';
import { parseEmphasis, parseReleaseNotes, pickReleaseNotes, releaseNotesByLanguage } from './release-notes';

afterEach(() => vi.restoreAllMocks());

describe('language notes', () => {
  it.each<[string, unknown, Record<string, string> | null]>([
    ['not an object', ['notes_i18n'], null],
    ['no member', { version: '1.3.0' }, null],
    ['blank texts dropped', { notes_i18n: { hu: 'Új', en: '  ', ro: 4 } }, { hu: 'Új' }],
  ])('%s', (_case, raw, expected) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(releaseNotesByLanguage(raw)).toEqual(expected);
    expect(warn).not.toHaveBeenCalled();
  });

  it('warns with the value when no language is usable', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (const notes of [{ en: ' \n' }, 'text']) {
      expect(releaseNotesByLanguage({ notes_i18n: notes })).toBeNull();
      expect(warn).toHaveBeenLastCalledWith(
        '[updates] a notes_i18n jelen van, de egyetlen nyelven sem használható:',
        notes,
      );
    }
  });

  it('picks the language, then English, then the body, untrimmed', () => {
    const notes = { hu: ' Magyar ', en: 'English' };
    expect(pickReleaseNotes(notes, 'body', 'hu')).toBe(' Magyar ');
    expect(pickReleaseNotes(notes, 'body', 'hu-HU')).toBe(' Magyar ');
    expect(pickReleaseNotes(notes, 'body', 'ro')).toBe('English');
    expect(pickReleaseNotes({ hu: 'Magyar' }, 'body', 'ro')).toBe('body');
    expect(pickReleaseNotes(null, '   ', 'en')).toBeNull();
  });
});

describe('the mark-up', () => {
  it('reads bold, plain and italic spans; unpaired markers stay as written', () => {
    expect(parseEmphasis('**Faster** sign-in for *all*')).toEqual([
      { text: 'Faster', mark: 'bold' },
      { text: ' sign-in for ', mark: null },
      { text: 'all', mark: 'italic' },
    ]);
    expect(parseEmphasis('5 * 3 is more')).toEqual([{ text: '5 * 3 is more', mark: null }]);
    expect(parseEmphasis('**a*')).toEqual([
      { text: '*', mark: null },
      { text: 'a', mark: 'italic' },
    ]);
  });

  it('splits blocks at blank lines into lists and paragraphs', () => {
    const text = '\n  - first\n* second  \n\n \t \n\nJoined\n  lines\n\n- item\nno marker\n';
    expect(parseReleaseNotes(text)).toEqual([
      { kind: 'list', items: [[{ text: 'first', mark: null }], [{ text: 'second', mark: null }]] },
      { kind: 'paragraph', spans: [{ text: 'Joined lines', mark: null }] },
      { kind: 'paragraph', spans: [{ text: '- item no marker', mark: null }] },
    ]);
    expect(parseReleaseNotes('-not a list')).toEqual([
      { kind: 'paragraph', spans: [{ text: '-not a list', mark: null }] },
    ]);
  });
});
