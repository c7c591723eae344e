import { describe, expect, it } from 'vitest';
import { LANGUAGES } from './languages';
import { resources } from './resources';

// The error vocabulary of the native side, in its fixed order, and the codes
// whose failures carry a detail.
const ERROR_CODES = `insecureUrl invalidUrl emptyAddress addressContainsCredentials emptyProfileName emptyUsername
  network invalidCredentials invalidOtp notAdmin unsupportedServer unparseableVersion keyringError databaseError
  migrationError processingError profileNotFound duplicateProfile invalidEmail invalidQuota unexpectedResponse
  unknownServerData invalidRequestData responseNotJson passwordNotReturned tokenNotReturned adminProbeFailed
  dataDirUnavailable userNotFound groupNotFound groupNameConflict invalidGroupName emptyGroupName
  groupNameHasDisallowedCharacter lastOwnerRemoval weakPassword adminRightsRevoked userAlreadyExists
  profileRetargeted notConnectedToServer groupManagementNotPermitted memberAddRejected libraryNotFound
  encryptedLibraryNotBrowsable contentBrowsingDisabled pathNotFound historyLimitNotApplicable serverOperationFailed
  uploadFailed localFileUnreadable localFileUnwritable libraryNotInTrash systemLibraryProtected emptyLibraryName
  libraryNameHasDisallowedCharacter libraryNameReserved invalidLibraryName transferTargetNotFound transferRejected
  shareManagementNotPermitted shareLinkNotFound folderNotFound shareTargetNotFound shareNotFound
  invalidSharePermission linkDetailUnavailable userManagementNotPermitted nasNotConfigured nasPasswordMissing
  nasCertificateUntrusted nasUnreachable nasDisabled nasNotConnected nasSessionExpired nasApiUnavailable
  nasPermissionDenied nasAccountDisabled nasReadOnly nasTargetExists nasNoSpace nasOperationFailed nasInvalidPath
  nasVolumePathUsed nasPathOutsideRoot nasTaskTimedOut reportWriteFailed bulkAlreadyRunning internalError`.split(/\s+/);

const CODES_WITH_DETAIL = new Set(
  `insecureUrl invalidUrl network unsupportedServer unparseableVersion keyringError databaseError migrationError
  processingError profileNotFound unexpectedResponse unknownServerData invalidRequestData adminProbeFailed
  dataDirUnavailable groupNameConflict invalidGroupName groupNameHasDisallowedCharacter weakPassword
  memberAddRejected pathNotFound serverOperationFailed uploadFailed localFileUnreadable localFileUnwritable
  systemLibraryProtected libraryNameHasDisallowedCharacter invalidLibraryName transferTargetNotFound
  transferRejected shareTargetNotFound invalidSharePermission nasCertificateUntrusted nasUnreachable
  nasApiUnavailable nasOperationFailed nasInvalidPath nasVolumePathUsed nasPathOutsideRoot nasTaskTimedOut
  reportWriteFailed internalError`.split(/\s+/),
);

const PLURAL_ENDINGS = ['_one', '_few', '_other'] as const;

// Words that only the formal address uses; the Hungarian and Romanian texts
// speak to the user in the familiar form (locales/GLOSSARY.md).
const FORMAL_MARKERS: Partial<Record<keyof typeof resources, string[]>> = {
  hu: ['írja be', 'válassza', 'Ön', 'Önt', 'Önnek', 'adja meg', 'hagyja'],
  ro: ['introduceți', 'dvs.', 'dumneavoastră', 'doriți', 'tastați', 'lăsați', 'vă'],
};

// A marker counts only as a whole word, at the start of a sentence as well:
// "Ön" is not the start of "Önálló".
const containsWord = (text: string, word: string) => {
  const escaped = word.replace(/[.]/g, '\\.');
  const capitalised = escaped.charAt(0).toUpperCase() + escaped.slice(1);
  return new RegExp(`(?<!\\p{L})(${escaped}|${capitalised})(?!\\p{L})`, 'u').test(text);
};

function flatten(language: keyof typeof resources): Map<string, string> {
  const texts = new Map<string, string>();
  for (const [namespace, entries] of Object.entries(resources[language])) {
    for (const [key, text] of Object.entries(entries)) texts.set(`${namespace}.${key}`, text);
  }
  return texts;
}

const placeholders = (text: string) => [...text.matchAll(/\{\{(\w+)\}\}/g)].map((match) => match[1]).sort();

const trees = Object.fromEntries(LANGUAGES.map(({ code }) => [code, flatten(code)]));
const english = trees.en!;

describe('interface texts', () => {
  it('holds the same keys in every language, none of them empty', () => {
    for (const { code } of LANGUAGES) {
      const tree = trees[code]!;
      expect([...tree.keys()].sort(), code).toEqual([...english.keys()].sort());
      for (const [key, text] of tree) expect(text.trim(), `${code} ${key}`).not.toBe('');
    }
  });

  it('keeps every key one namespace deep, camelCase', () => {
    for (const key of english.keys()) expect(key).toMatch(/^[a-z][A-Za-z0-9]*\.[a-z][A-Za-z0-9]*(_one|_few|_other)?$/);
  });

  it('has complete plural groups and no bare key beside them', () => {
    for (const { code } of LANGUAGES) {
      const tree = trees[code]!;
      for (const key of tree.keys()) {
        const ending = PLURAL_ENDINGS.find((candidate) => key.endsWith(candidate));
        if (!ending) continue;
        const base = key.slice(0, -ending.length);
        for (const each of PLURAL_ENDINGS) expect(tree.has(base + each), `${code} ${base}${each}`).toBe(true);
        expect(tree.has(base), `${code} ${base}`).toBe(false);
      }
    }
  });

  it('uses the same placeholders in every language', () => {
    for (const { code } of LANGUAGES) {
      for (const [key, text] of trees[code]!) {
        const expected = placeholders(english.get(key)!);
        const actual = placeholders(text);
        // A plural form may leave out the number where the language does not need it.
        const tolerated = /_(one|few)$/.test(key) ? expected.filter((name) => name !== 'count') : expected;
        expect(
          actual.every((name) => expected.includes(name)) && tolerated.every((name) => actual.includes(name)),
          `${code} ${key}: ${actual} vs ${expected}`,
        ).toBe(true);
      }
    }
  });

  it('has a text for each of the 88 error codes, with the detail exactly where a code carries one', () => {
    expect(ERROR_CODES).toHaveLength(88);
    expect(CODES_WITH_DETAIL.size).toBe(42);
    for (const { code } of LANGUAGES) {
      const errors = resources[code].errors!;
      expect(Object.keys(errors), code).toEqual(ERROR_CODES);
      for (const [errorCode, text] of Object.entries(errors)) {
        expect(placeholders(text), `${code} ${errorCode}`).toEqual(CODES_WITH_DETAIL.has(errorCode) ? ['detail'] : []);
      }
    }
  });

  it('addresses the user in the familiar form in Hungarian and Romanian, in every area', () => {
    for (const [code, markers] of Object.entries(FORMAL_MARKERS)) {
      for (const [key, text] of trees[code]!) {
        const formal = markers.filter((marker) => containsWord(text, marker));
        expect(formal, `${code} ${key}: ${text}`).toEqual([]);
      }
    }
  });

  it('follows the writing conventions: one-character ellipses, no doubled blanks', () => {
    for (const { code } of LANGUAGES) {
      for (const [key, text] of trees[code]!) {
        expect(text.includes('...'), `${code} ${key}`).toBe(false);
        expect(text.includes('  '), `${code} ${key}`).toBe(false);
      }
    }
  });
});
