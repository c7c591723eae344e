import { describe, expect, it } from 'vitest';
import { QUANTITY_VALUE_NAMES } from '@/lib/format';
import { LANGUAGES, type LanguageCode } from './languages';
import { languageTree } from './resources';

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
const FORMAL_MARKERS: Partial<Record<LanguageCode, string[]>> = {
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

function flatten(language: LanguageCode): Map<string, string> {
  const texts = new Map<string, string>();
  for (const [namespace, entries] of Object.entries(languageTree(language))) {
    for (const [key, text] of Object.entries(entries)) texts.set(`${namespace}.${key}`, text);
  }
  return texts;
}

// Texts whose wording is the system's own and stands over the glossary's word
// choices (locales/GLOSSARY.md): they read exactly so in every build.
const FIXED_TEXTS: ReadonlyArray<readonly [string, string, string]> = [
  ['en', 'libraries.purgeConfirmHint', "Type the library's name to confirm:"],
  [
    'en',
    'libraries.trashScopeHint',
    "This view lists only libraries that were deleted as a whole. A folder or file deleted inside a library does not appear here — it goes to that library's own trash.",
  ],
  [
    'en',
    'nas.hostTailscaleIp',
    "This is a Tailscale IP. The connection stays encrypted, but the certificate issuer is not checked — WireGuard already authenticates the NAS by its key, so DSM's self-signed certificate is fine here. Enter the hostname instead if you want full certificate verification.",
  ],
  ['en', 'nas.passwordHint', "Stored in this computer's keychain, never in the database or a config file."],
  ['hu', 'errors.nasAccountDisabled', 'Ezt a NAS-fiókot letiltották. A feloldásához DSM-adminisztrátor kell.'],
  [
    'hu',
    'errors.nasApiUnavailable',
    'Ez a NAS nem támogatja a kért File Station műveletet ({{detail}} kód). Vagy régi a DSM, vagy nincs telepítve a File Station.',
  ],
  ['hu', 'errors.nasDisabled', 'A NAS-modul ki van kapcsolva. Kapcsold be a megosztott könyvtár böngészéséhez.'],
  [
    'hu',
    'errors.nasNotConfigured',
    'Még nincs beállítva NAS-kapcsolat. Add meg előbb a kapcsolati adatokat a NAS fülön.',
  ],
  [
    'hu',
    'errors.nasNotConnected',
    'Még nincs kapcsolat a NAS-szal. Csatlakozz előbb a megosztott könyvtár böngészéséhez.',
  ],
  ['hu', 'errors.nasOperationFailed', 'A NAS nem tudta végrehajtani a műveletet (Synology hibakód: {{detail}}).'],
  [
    'hu',
    'errors.nasPasswordMissing',
    'A NAS-kapcsolathoz nincs mentett jelszó ezen a gépen. A beállítások megvannak, csak a jelszót kell újra megadni.',
  ],
  [
    'hu',
    'errors.nasPermissionDenied',
    'A NAS-fiók nem végezheti el ezt a műveletet. Ellenőrizd a jogosultságait a megosztott könyvtáron a DSM-ben.',
  ],
  ['hu', 'errors.nasReadOnly', 'A NAS megosztott könyvtára csak olvasható, ezért innen nem módosítható.'],
  ['hu', 'errors.nasSessionExpired', 'A NAS munkamenete lejárt. Jelentkezz be újra a NAS-ra.'],
  [
    'hu',
    'errors.nasTargetExists',
    'Ilyen nevű fájl vagy mappa már van a NAS-on. Nevezd át, vagy előbb töröld a meglévőt.',
  ],
  [
    'hu',
    'errors.nasTaskTimedOut',
    'A NAS-művelet nem fejeződött be időben ({{detail}} feladat). Lehet, hogy még fut a NAS-on — frissítsd a listát az eredményért.',
  ],
  [
    'hu',
    'errors.nasUnreachable',
    'A NAS nem érhető el: {{detail}}. Ellenőrizd, hogy fut-e a Tailscale ezen a gépen, és hogy a NAS elérhető-e.',
  ],
  [
    'hu',
    'errors.nasVolumePathUsed',
    'A {{detail}} a kötet elérési útja, amit a DSM a mappa tulajdonságainál mutat. A File Station a megosztott könyvtár nevével kezdődő utat kéri — például /mentes a /volume1/mentes helyett.',
  ],
  ['hu', 'session.connectedAs', 'Belépve mint {{username}}'],
  [
    'hu',
    'session.signOutConsequence',
    'A mentett belépés törlődik erről a szerverről — a következő csatlakozás újra jelszót (2FA-s fióknál kódot is) kér.',
  ],
  ['ro', 'errors.nasAccountDisabled', 'Acest cont NAS a fost dezactivat. Reactivarea necesită un administrator DSM.'],
  [
    'ro',
    'errors.nasApiUnavailable',
    'Acest NAS nu acceptă operațiunea File Station solicitată (cod {{detail}}). Fie DSM este prea vechi, fie File Station nu este instalat.',
  ],
  ['ro', 'errors.nasDisabled', 'Modulul NAS este dezactivat. Activează-l pentru a răsfoi folderul partajat.'],
  [
    'ro',
    'errors.nasNotConfigured',
    'Nu a fost configurată încă nicio conexiune NAS. Completează mai întâi datele de conectare în fila NAS.',
  ],
  [
    'ro',
    'errors.nasNotConnected',
    'Încă nu există conexiune cu NAS-ul. Conectează-te mai întâi pentru a răsfoi folderul partajat.',
  ],
  ['ro', 'errors.nasOperationFailed', 'NAS-ul nu a putut executa operațiunea (cod de eroare Synology: {{detail}}).'],
  [
    'ro',
    'errors.nasPasswordMissing',
    'Conexiunea NAS nu are o parolă salvată pe acest calculator. Setările sunt păstrate, dar parola trebuie introdusă din nou.',
  ],
  ['ro', 'errors.nasPathOutsideRoot', 'Această cale ar ieși din folderul NAS configurat: {{detail}}'],
  [
    'ro',
    'errors.nasPermissionDenied',
    'Contul NAS nu are permisiunea pentru această operațiune. Verifică-i drepturile pe folderul partajat în DSM.',
  ],
  [
    'ro',
    'errors.nasReadOnly',
    'Folderul partajat de pe NAS este doar pentru citire, deci nu poate fi modificat de aici.',
  ],
  [
    'ro',
    'errors.nasTargetExists',
    'Există deja un fișier sau un folder cu acest nume pe NAS. Redenumește-l sau șterge-l mai întâi pe cel existent.',
  ],
  [
    'ro',
    'errors.nasTaskTimedOut',
    'Operațiunea NAS nu s-a încheiat la timp (sarcina {{detail}}). Este posibil să ruleze încă pe NAS — reîmprospătează lista pentru a vedea rezultatul.',
  ],
  [
    'ro',
    'errors.nasVolumePathUsed',
    '{{detail}} este calea volumului pe care DSM o arată în proprietățile folderului. File Station are nevoie de calea care începe cu numele folderului partajat — de exemplu /backup în loc de /volume1/backup.',
  ],
  ['ro', 'session.signOut', 'Deconectare'],
];

// The long certificate advice is fixed by its opening sentence.
const FIXED_OPENINGS: ReadonlyArray<readonly [string, string, string]> = [
  ['en', 'errors.nasCertificateUntrusted', 'The NAS answered, but its certificate is not trusted ({{detail}}).'],
  ['hu', 'errors.nasCertificateUntrusted', 'A NAS válaszolt, de a tanúsítványa nem megbízható ({{detail}}).'],
  ['ro', 'errors.nasCertificateUntrusted', 'NAS-ul a răspuns, dar certificatul său nu este de încredere ({{detail}}).'],
];

// The text values that are not quantities, so never digit-grouped: words, addresses, names, and the
// numbers that identify (ids, ports, codes, versions).
const PLAIN_VALUE_NAMES = new Set(
  'detail name names group permission level query version when repo username email owner path id port code codes key'.split(
    ' ',
  ),
);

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

  it('knows of every value in a text whether it is a quantity, grouped as the language groups, or plain', () => {
    const names = new Set([...english.values()].flatMap((text) => placeholders(text).map(String)));
    const unclassified = [...names].filter((name) => !QUANTITY_VALUE_NAMES.has(name) && !PLAIN_VALUE_NAMES.has(name));
    expect(unclassified).toEqual([]);
    expect([...PLAIN_VALUE_NAMES].filter((name) => QUANTITY_VALUE_NAMES.has(name))).toEqual([]);
  });

  it('has a text for each of the 88 error codes, with the detail exactly where a code carries one', () => {
    expect(ERROR_CODES).toHaveLength(88);
    expect(CODES_WITH_DETAIL.size).toBe(42);
    for (const { code } of LANGUAGES) {
      const errors = languageTree(code).errors!;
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

  it('keeps the texts of fixed wording word for word', () => {
    const differing = FIXED_TEXTS.filter(([code, key, text]) => trees[code]!.get(key) !== text);
    const opened = FIXED_OPENINGS.filter(([code, key, text]) => !trees[code]!.get(key)?.startsWith(text));
    expect([...differing, ...opened]).toEqual([]);
  });
});
