import type { Texts } from '../../types';

const errors: Texts = {
  insecureUrl: 'Sunt permise doar conexiuni HTTPS: {{detail}}',
  invalidUrl: 'Adresă de server invalidă: {{detail}}',
  emptyAddress: 'Adresa serverului nu poate fi goală.',
  addressContainsCredentials:
    'Adresa serverului nu poate conține un nume de utilizator sau o parolă — tastează adresa fără partea „utilizator:parolă@”, iar numele de utilizator în câmpul lui.',
  emptyProfileName: 'Numele conexiunii nu poate fi gol.',
  emptyUsername: 'Numele de utilizator nu poate fi gol.',
  network: 'Serverul nu a putut fi contactat: {{detail}}',
  invalidCredentials: 'Nume de utilizator sau parolă incorecte.',
  invalidOtp: 'Cod unic incorect sau expirat.',
  notAdmin: 'Acest cont nu este administrator pe server.',
  unsupportedServer: 'Versiune de server neacceptată: {{detail}}',
  unparseableVersion: 'Versiunea serverului nu a putut fi interpretată: {{detail}}',
  keyringError: 'Eroare în portchei: {{detail}}',
  databaseError: 'Eroare de bază de date: {{detail}}',
  migrationError: 'Eroare de migrare: {{detail}}',
  processingError: 'Eroare de procesare: {{detail}}',
  profileNotFound: 'Nu există o astfel de conexiune: {{detail}}',
  duplicateProfile: 'Există deja o conexiune cu acest nume sau cu această pereche de server și nume de utilizator.',
  invalidEmail: 'Adresă de e-mail invalidă.',
  invalidQuota: 'Cota trebuie să fie un număr nenegativ sau să rămână necompletată.',
  unexpectedResponse:
    'Serverul a dat un răspuns neașteptat. Verifică dacă adresa este într-adevăr a unui server Seafile. ({{detail}})',
  unknownServerData:
    'Acest server Seafile a trimis date pe care programul nu le recunoaște: {{detail}}. Cel mai probabil este o ediție mai nouă sau Pro — te rugăm să ne semnalezi.',
  invalidRequestData:
    'Eroare internă a programului: interfața a trimis date invalide ({{detail}}). Serverul nu are nicio problemă.',
  responseNotJson:
    'Serverul a răspuns cu o pagină HTML în loc de JSON. Verifică dacă adresa indică într-adevăr API-ul unui server Seafile.',
  passwordNotReturned:
    'Răspunsul serverului la resetarea parolei nu a conținut nici o parolă nouă, nici confirmarea trimiterii unui link de resetare. Încearcă din nou sau verifică setările de e-mail ale serverului.',
  tokenNotReturned: 'Serverul a acceptat autentificarea, dar nu a trimis un token de acces.',
  adminProbeFailed:
    'Serverul este accesibil și este un server Seafile, dar verificarea drepturilor de administrator a eșuat: {{detail}}',
  dataDirUnavailable:
    'Directorul de date al aplicației nu este disponibil: {{detail}}. Verifică spațiul pe disc și permisiunile.',
  userNotFound: 'Nu există un astfel de utilizator pe server. Reîmprospătează lista — poate a fost șters între timp.',
  groupNotFound: 'Acest grup nu mai există pe server.',
  groupNameConflict: 'Există deja un grup cu acest nume: {{detail}}',
  invalidGroupName: 'Acest nume de grup nu este permis: {{detail}}',
  emptyGroupName: 'Numele grupului nu poate fi gol.',
  groupNameHasDisallowedCharacter: 'Numele grupului nu poate conține acest caracter: {{detail}}',
  lastOwnerRemoval: 'Proprietarul nu poate fi eliminat din propriul grup. Transferă mai întâi proprietatea.',
  weakPassword: 'Serverul a respins parola nouă: {{detail}}',
  adminRightsRevoked:
    'Acest cont și-a pierdut între timp drepturile de administrator. Autentifică-te cu un cont de administrator.',
  userAlreadyExists:
    'Există deja un utilizator cu această adresă de e-mail. Alege alta sau editează utilizatorul existent.',
  profileRetargeted:
    'Adresa serverului sau numele de utilizator al conexiunii s-a schimbat în timpul conectării, așa că conexiunea nu a fost stabilită — verifică datele și conectează-te din nou.',
  notConnectedToServer: 'Nu există nicio conexiune activă. Conectează-te mai întâi la un server.',
  groupManagementNotPermitted:
    'Modificarea membrilor unui grup necesită drepturi de gestionare a grupurilor, pe care acest cont nu le are.',
  memberAddRejected: 'Serverul a respins adăugarea acestui utilizator în grup: {{detail}}',
  libraryNotFound: 'Această bibliotecă nu mai există pe server. Reîmprospătează lista.',
  encryptedLibraryNotBrowsable:
    'Serverul nu dezvăluie conținutul unei biblioteci criptate, nici măcar unui administrator.',
  contentBrowsingDisabled:
    'Acest server nu permite răsfoirea conținutului bibliotecilor. Ediția Community o permite doar pentru biblioteca de sistem.',
  pathNotFound:
    'Fișierul sau dosarul nu mai există — poate a fost șters sau redenumit între timp: {{detail}}. Reîmprospătează lista.',
  historyLimitNotApplicable:
    'Serverul a refuzat regula de istoric. Există două cauze posibile, pe care serverul nu le deosebește: fie este un subdosar partajat fără regulă proprie, fie rolului tău de administrator îi lipsește permisiunea de gestionare a bibliotecilor.',
  serverOperationFailed: 'Serverul nu a putut efectua operațiunea. Serverul a raportat: {{detail}}',
  uploadFailed: 'Încărcarea a eșuat. Serverul de fișiere a raportat: {{detail}}',
  localFileUnreadable: 'Fișierul selectat nu poate fi citit: {{detail}}',
  localFileUnwritable: 'Fișierul nu poate fi scris în locația aleasă: {{detail}}',
  libraryNotInTrash:
    'Această bibliotecă nu mai este în coșul de gunoi — între timp a fost restaurată sau ștearsă definitiv. Reîmprospătează coșul.',
  systemLibraryProtected: 'Biblioteca de sistem nu poate fi ștearsă: {{detail}}',
  emptyLibraryName: 'Numele bibliotecii nu poate fi gol.',
  libraryNameHasDisallowedCharacter: 'Numele bibliotecii nu poate conține acest caracter: {{detail}}',
  libraryNameReserved: 'Numele bibliotecii nu poate fi "..".',
  invalidLibraryName: 'Serverul a respins acest nume de bibliotecă. Încearcă altul. ({{detail}})',
  transferTargetNotFound: 'Nu există un astfel de utilizator pe server, așa că transferul nu a avut loc: {{detail}}',
  transferRejected: 'Serverul a respins transferul proprietății: {{detail}}',
  shareManagementNotPermitted:
    'Gestionarea partajărilor necesită un drept de administrator separat, pe care acest cont nu îl are. Nu este același lucru cu dreptul de gestionare a bibliotecilor.',
  shareLinkNotFound:
    'Acest link de partajare nu mai există — între timp a fost revocat sau a expirat și a fost eliminat. Reîmprospătează lista.',
  folderNotFound: 'Acest dosar nu există în bibliotecă.',
  shareTargetNotFound: 'Nu există un astfel de utilizator sau grup pe server: {{detail}}',
  shareNotFound:
    'Acest utilizator sau grup nu are această bibliotecă partajată. Poate a fost revocat între timp — reîmprospătează panoul.',
  invalidSharePermission:
    'Serverul a respins această permisiune. Este posibil ca ediția lui să nu o cunoască. ({{detail}})',
  linkDetailUnavailable:
    'Serverul nu a putut alcătui detaliile acestui link. De obicei se întâmplă când fișierul sau dosarul către care trimite a fost șters între timp. Linkul în sine există încă și poate fi revocat.',
  userManagementNotPermitted:
    'Vizualizarea accesului acestui utilizator necesită dreptul de gestionare a utilizatorilor, pe care acest cont nu îl are. Nu este același lucru cu dreptul de gestionare a bibliotecilor sau a partajărilor.',
  nasNotConfigured:
    'Nu a fost configurată încă nicio conexiune NAS. Completează mai întâi datele de conectare în fila NAS.',
  nasPasswordMissing:
    'Conexiunea NAS nu are o parolă salvată pe acest calculator. Setările sunt păstrate, dar parola trebuie introdusă din nou.',
  nasCertificateUntrusted:
    'NAS-ul a răspuns, dar certificatul său nu este de încredere ({{detail}}). DSM vine cu un certificat autosemnat; dă-i NAS-ului un certificat Tailscale adevărat pentru același nume de gazdă introdus mai sus — activează HTTPS Certificates în consola de administrare Tailscale, rulează `tailscale cert <machine-name>.<tailnet>.ts.net` pe NAS, apoi atribuie-l în DSM la Panou de control → Securitate → Certificat.',
  nasUnreachable:
    'NAS-ul nu a putut fi contactat: {{detail}}. Verifică dacă Tailscale rulează pe acest calculator și dacă NAS-ul este pornit.',
  nasDisabled: 'Modulul NAS este dezactivat. Activează-l pentru a răsfoi folderul partajat.',
  nasNotConnected: 'Încă nu există conexiune cu NAS-ul. Conectează-te mai întâi pentru a răsfoi folderul partajat.',
  nasSessionExpired: 'Sesiunea NAS a expirat. Autentifică-te din nou pe NAS.',
  nasApiUnavailable:
    'Acest NAS nu acceptă operațiunea File Station solicitată (cod {{detail}}). Fie DSM este prea vechi, fie File Station nu este instalat.',
  nasPermissionDenied:
    'Contul NAS nu are permisiunea pentru această operațiune. Verifică-i drepturile pe folderul partajat în DSM.',
  nasAccountDisabled: 'Acest cont NAS a fost dezactivat. Reactivarea necesită un administrator DSM.',
  nasReadOnly: 'Folderul partajat de pe NAS este doar pentru citire, deci nu poate fi modificat de aici.',
  nasTargetExists:
    'Există deja un fișier sau un folder cu acest nume pe NAS. Redenumește-l sau șterge-l mai întâi pe cel existent.',
  nasNoSpace: 'Nu există suficient spațiu liber pe NAS sau cota contului este plină.',
  nasOperationFailed: 'NAS-ul nu a putut executa operațiunea (cod de eroare Synology: {{detail}}).',
  nasInvalidPath: 'Aceasta nu este o cale NAS validă: {{detail}} — trebuie să înceapă cu o bară oblică.',
  nasVolumePathUsed:
    '{{detail}} este calea volumului pe care DSM o arată în proprietățile folderului. File Station are nevoie de calea care începe cu numele folderului partajat — de exemplu /backup în loc de /volume1/backup.',
  nasPathOutsideRoot: 'Această cale ar ieși din folderul NAS configurat: {{detail}}',
  nasTaskTimedOut:
    'Operațiunea NAS nu s-a încheiat la timp (sarcina {{detail}}). Este posibil să ruleze încă pe NAS — reîmprospătează lista pentru a vedea rezultatul.',
  reportWriteFailed: 'Raportul nu a putut fi salvat: {{detail}}',
  bulkAlreadyRunning: 'O operațiune în masă rulează deja — așteaptă să se termine.',
  internalError: 'Eroare internă a programului. Detaliu tehnic: {{detail}}',
};

export default errors;
