import type { Texts } from '../../types';

const errors: Texts = {
  insecureUrl: 'Csak HTTPS-kapcsolat engedélyezett: {{detail}}',
  invalidUrl: 'Érvénytelen szervercím: {{detail}}',
  emptyAddress: 'A szerver címe nem lehet üres.',
  addressContainsCredentials:
    'A szerver címe nem tartalmazhat felhasználónevet vagy jelszót — add meg a címet a „felhasználó:jelszó@” rész nélkül, a felhasználónevet pedig a saját mezőjében.',
  emptyProfileName: 'A kapcsolat neve nem lehet üres.',
  emptyUsername: 'A felhasználónév nem lehet üres.',
  network: 'A szerver nem érhető el: {{detail}}',
  invalidCredentials: 'Hibás felhasználónév vagy jelszó.',
  invalidOtp: 'Hibás vagy lejárt egyszer használatos kód.',
  notAdmin: 'Ez a fiók nem adminisztrátor a szerveren.',
  unsupportedServer: 'Nem támogatott szerververzió: {{detail}}',
  unparseableVersion: 'Nem sikerült értelmezni a szerver verzióját: {{detail}}',
  keyringError: 'Hiba a kulcstartóban: {{detail}}',
  databaseError: 'Adatbázishiba: {{detail}}',
  migrationError: 'Migrációs hiba: {{detail}}',
  processingError: 'Feldolgozási hiba: {{detail}}',
  profileNotFound: 'Nincs ilyen kapcsolat: {{detail}}',
  duplicateProfile: 'Már létezik kapcsolat ezzel a névvel, vagy ezzel a szerver–felhasználónév párossal.',
  invalidEmail: 'Érvénytelen e-mail-cím.',
  invalidQuota: 'A kvóta csak nemnegatív szám lehet, vagy üresen hagyható.',
  unexpectedResponse:
    'A szerver váratlan választ adott. Ellenőrizd, hogy a cím valóban egy Seafile-szerveré. ({{detail}})',
  unknownServerData:
    'Ez a Seafile-szerver olyan adatot küldött, amelyet a program nem ismer: {{detail}}. Valószínűleg újabb vagy Pro kiadásról van szó — kérjük, jelezd nekünk.',
  invalidRequestData:
    'Belső programhiba: a felület érvénytelen adatot küldött ({{detail}}). A szerverrel nincs semmi baj.',
  responseNotJson:
    'A szerver JSON helyett HTML-oldallal válaszolt. Ellenőrizd, hogy a cím valóban egy Seafile-szerver API-jára mutat.',
  passwordNotReturned:
    'A szerver válasza a jelszó-visszaállításra sem új jelszót, sem a visszaállító link elküldésének visszaigazolását nem tartalmazta. Próbáld újra, vagy ellenőrizd a szerver e-mail-beállításait.',
  tokenNotReturned: 'A szerver elfogadta a bejelentkezést, de nem küldött hozzáférési tokent.',
  adminProbeFailed:
    'A szerver elérhető, és Seafile-szerver, de az adminisztrátori jogok ellenőrzése nem sikerült: {{detail}}',
  dataDirUnavailable:
    'Az alkalmazás adatkönyvtára nem érhető el: {{detail}}. Ellenőrizd a szabad lemezterületet és a jogosultságokat.',
  userNotFound: 'Nincs ilyen felhasználó a szerveren. Frissítsd a listát — lehet, hogy időközben törölték.',
  groupNotFound: 'Ez a csoport már nem létezik a szerveren.',
  groupNameConflict: 'Már van ilyen nevű csoport: {{detail}}',
  invalidGroupName: 'Ez a csoportnév nem engedélyezett: {{detail}}',
  emptyGroupName: 'A csoport neve nem lehet üres.',
  groupNameHasDisallowedCharacter: 'A csoport neve nem tartalmazhatja ezt a karaktert: {{detail}}',
  lastOwnerRemoval: 'A tulajdonos nem távolítható el a saját csoportjából. Előbb add át a tulajdonjogot.',
  weakPassword: 'A szerver elutasította az új jelszót: {{detail}}',
  adminRightsRevoked:
    'Ez a fiók időközben elvesztette az adminisztrátori jogát. Jelentkezz be egy adminisztrátori fiókkal.',
  userAlreadyExists: 'Már létezik felhasználó ezzel az e-mail-címmel. Válassz másikat, vagy szerkeszd a meglévőt.',
  profileRetargeted:
    'A kapcsolat szervercíme vagy felhasználóneve megváltozott a csatlakozás közben, ezért a kapcsolat nem jött létre — ellenőrizd az adatokat, és csatlakozz újra.',
  notConnectedToServer: 'Nincs élő kapcsolat. Előbb csatlakozz egy szerverhez.',
  groupManagementNotPermitted:
    'A csoporttagság módosításához csoportkezelői jog kell, ez a fiók pedig nem rendelkezik vele.',
  memberAddRejected: 'A szerver elutasította a felhasználó hozzáadását a csoporthoz: {{detail}}',
  libraryNotFound: 'Ez a könyvtár már nem létezik a szerveren. Frissítsd a listát.',
  encryptedLibraryNotBrowsable: 'A szerver egy titkosított könyvtár tartalmát még az adminisztrátor elől is elrejti.',
  contentBrowsingDisabled:
    'Ez a szerver nem engedi a könyvtárak tartalmának böngészését. A Community kiadás ezt csak a rendszerkönyvtárnál teszi lehetővé.',
  pathNotFound:
    'A fájl vagy mappa már nincs meg — lehet, hogy időközben törölték vagy átnevezték: {{detail}}. Frissítsd a listát.',
  historyLimitNotApplicable:
    'A szerver elutasította a verziótörténet-szabályt. Két oka lehet, és a szerver nem különbözteti meg őket: vagy egy megosztott almappáról van szó, amelynek nincs saját szabálya, vagy az adminisztrátori szerepkörödből hiányzik a könyvtárkezelési jog.',
  serverOperationFailed: 'A szerver nem tudta végrehajtani a műveletet. A szerver üzenete: {{detail}}',
  uploadFailed: 'A feltöltés nem sikerült. A fájlszerver üzenete: {{detail}}',
  localFileUnreadable: 'A kiválasztott fájl nem olvasható: {{detail}}',
  localFileUnwritable: 'A fájl nem írható a megadott helyre: {{detail}}',
  libraryNotInTrash:
    'Ez a könyvtár már nincs a lomtárban — időközben visszaállították vagy véglegesen törölték. Frissítsd a lomtárat.',
  systemLibraryProtected: 'A rendszerkönyvtár nem törölhető: {{detail}}',
  emptyLibraryName: 'A könyvtár neve nem lehet üres.',
  libraryNameHasDisallowedCharacter: 'A könyvtár neve nem tartalmazhatja ezt a karaktert: {{detail}}',
  libraryNameReserved: 'A könyvtár neve nem lehet "..".',
  invalidLibraryName: 'A szerver elutasította ezt a könyvtárnevet. Próbálj egy másikat. ({{detail}})',
  transferTargetNotFound: 'Nincs ilyen felhasználó a szerveren, ezért az átadás nem történt meg: {{detail}}',
  transferRejected: 'A szerver elutasította a tulajdonjog átadását: {{detail}}',
  shareManagementNotPermitted:
    'A megosztások kezeléséhez külön adminisztrátori jog kell, ez a fiók pedig nem rendelkezik vele. Ez nem azonos a könyvtárkezelési joggal.',
  shareLinkNotFound:
    'Ez a megosztási link már nem létezik — időközben visszavonták, vagy lejárt és eltávolították. Frissítsd a listát.',
  folderNotFound: 'Ez a mappa nem létezik a könyvtárban.',
  shareTargetNotFound: 'Nincs ilyen felhasználó vagy csoport a szerveren: {{detail}}',
  shareNotFound:
    'Ez a felhasználó vagy csoport nincs megosztva erre a könyvtárra. Lehet, hogy időközben visszavonták — frissítsd a panelt.',
  invalidSharePermission: 'A szerver elutasította ezt a jogosultságot. Lehet, hogy a kiadása nem ismeri. ({{detail}})',
  linkDetailUnavailable:
    'A szerver nem tudta összeállítani ennek a linknek az adatait. Ez általában akkor fordul elő, ha a fájlt vagy mappát, amelyre mutat, időközben törölték. Maga a link még létezik, és visszavonható.',
  userManagementNotPermitted:
    'A felhasználó hozzáféréseinek megtekintéséhez felhasználókezelési jog kell, ez a fiók pedig nem rendelkezik vele. Ez nem azonos a könyvtár- vagy megosztáskezelési joggal.',
  nasNotConfigured: 'Még nincs beállítva NAS-kapcsolat. Add meg előbb a kapcsolati adatokat a NAS fülön.',
  nasPasswordMissing:
    'A NAS-kapcsolathoz nincs mentett jelszó ezen a gépen. A beállítások megvannak, csak a jelszót kell újra megadni.',
  nasCertificateUntrusted:
    'A NAS válaszolt, de a tanúsítványa nem megbízható ({{detail}}). A DSM saját aláírású tanúsítvánnyal érkezik; adj a NAS-nak valódi Tailscale-tanúsítványt ugyanarra a gépnévre, amelyet fent megadtál — kapcsold be a HTTPS-tanúsítványokat (HTTPS Certificates) a Tailscale adminisztrátori konzolján, futtasd a `tailscale cert <machine-name>.<tailnet>.ts.net` parancsot a NAS-on, majd rendeld hozzá a DSM-hez itt: Vezérlőpult → Biztonság → Tanúsítvány.',
  nasUnreachable:
    'A NAS nem érhető el: {{detail}}. Ellenőrizd, hogy fut-e a Tailscale ezen a gépen, és hogy a NAS elérhető-e.',
  nasDisabled: 'A NAS-modul ki van kapcsolva. Kapcsold be a megosztott könyvtár böngészéséhez.',
  nasNotConnected: 'Még nincs kapcsolat a NAS-szal. Csatlakozz előbb a megosztott könyvtár böngészéséhez.',
  nasSessionExpired: 'A NAS munkamenete lejárt. Jelentkezz be újra a NAS-ra.',
  nasApiUnavailable:
    'Ez a NAS nem támogatja a kért File Station műveletet ({{detail}} kód). Vagy régi a DSM, vagy nincs telepítve a File Station.',
  nasPermissionDenied:
    'A NAS-fiók nem végezheti el ezt a műveletet. Ellenőrizd a jogosultságait a megosztott könyvtáron a DSM-ben.',
  nasAccountDisabled: 'Ezt a NAS-fiókot letiltották. A feloldásához DSM-adminisztrátor kell.',
  nasReadOnly: 'A NAS megosztott könyvtára csak olvasható, ezért innen nem módosítható.',
  nasTargetExists: 'Ilyen nevű fájl vagy mappa már van a NAS-on. Nevezd át, vagy előbb töröld a meglévőt.',
  nasNoSpace: 'Nincs elég szabad hely a NAS-on, vagy betelt a fiók kvótája.',
  nasOperationFailed: 'A NAS nem tudta végrehajtani a műveletet (Synology hibakód: {{detail}}).',
  nasInvalidPath: 'Ez nem érvényes NAS-útvonal: {{detail}} — perjellel kell kezdődnie.',
  nasVolumePathUsed:
    'A {{detail}} a kötet elérési útja, amit a DSM a mappa tulajdonságainál mutat. A File Station a megosztott könyvtár nevével kezdődő utat kéri — például /mentes a /volume1/mentes helyett.',
  nasPathOutsideRoot: 'Ez az útvonal kilépne a beállított NAS-mappából: {{detail}}',
  nasTaskTimedOut:
    'A NAS-művelet nem fejeződött be időben ({{detail}} feladat). Lehet, hogy még fut a NAS-on — frissítsd a listát az eredményért.',
  reportWriteFailed: 'A riportot nem sikerült menteni: {{detail}}',
  bulkAlreadyRunning: 'Már fut egy tömeges művelet — várd meg, amíg befejeződik.',
  internalError: 'Belső programhiba. Technikai részletek: {{detail}}',
};

export default errors;
