/*
 * Defines how an application error is named, worded and passed to the interface. One table holds
 * the fixed texts for each code, and an AppError adds an optional detail to them. The factory
 * functions shape that detail, and message, diagnostic and to_command_error later combine it with
 * the table row. Lookups go both ways: from a code to its row by index, and from a text back to
 * its code by search, so both depend on the table keeping the order of ErrorCode.
 */
#include "core/app_error.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarvane {
namespace {

// One row of the table, holding what is fixed for a code; the changing part lives in the AppError.
struct ErrorInfo {
  // The name sent to the interface and matched by error_code_from_text, so changing it changes
  // what both sides must agree on.
  std::string_view code;
  // Used only by diagnostic. It is not always the code with a capital letter: databaseError is
  // Sqlite, processingError is Json and internalError is Other.
  std::string_view variant_name;
  // The Hungarian message; "{detail}" marks where the detail goes.
  // `internalError` has no fixed text: its message is its detail.
  const char* message;
  // True for the rows whose message holds the mark, and for internalError, whose message is the
  // detail itself. Nothing derives it from the text, so change the two together.
  bool carries_detail;
};

// Rows must stand in the order of the ErrorCode enumerators, since the code's number is the index.
// Swapping two rows still compiles but gives both codes the wrong name and text. One row too many
// does not compile, while one too few leaves a last row with an empty code and a null message, so
// add the enumerator and its row in the same change.
constexpr std::array<ErrorInfo, error_code_count> error_table{{
    {"insecureUrl", "InsecureUrl", "csak HTTPS kapcsolat engedélyezett: {detail}", true},
    {"invalidUrl", "InvalidUrl", "érvénytelen szerver cím: {detail}", true},
    {"emptyAddress", "EmptyAddress", "üres cím", false},
    {"addressContainsCredentials", "AddressContainsCredentials",
     "a szerver címe nem tartalmazhat felhasználónevet vagy jelszót — add meg a címet a „felhasználó:jelszó@” rész "
     "nélkül, a felhasználónevet pedig a saját mezőjében",
     false},
    {"emptyProfileName", "EmptyProfileName", "a profil neve nem lehet üres", false},
    {"emptyUsername", "EmptyUsername", "a felhasználónév nem lehet üres", false},
    {"network", "Network", "a szerver nem érhető el: {detail}", true},
    {"invalidCredentials", "InvalidCredentials", "hibás felhasználónév vagy jelszó", false},
    {"invalidOtp", "InvalidOtp", "hibás vagy lejárt egyszer használatos kód", false},
    {"notAdmin", "NotAdmin", "ez a fiók nem adminisztrátor a szerveren", false},
    {"unsupportedServer", "UnsupportedServer", "nem támogatott szerver verzió: {detail}", true},
    {"unparseableVersion", "UnparseableVersion", "nem sikerült értelmezni a szerver verzióját: {detail}", true},
    {"keyringError", "Keyring", "kulcstartó hiba: {detail}", true},
    {"databaseError", "Sqlite", "adatbázis hiba: {detail}", true},
    {"migrationError", "Migration", "migrációs hiba: {detail}", true},
    {"processingError", "Json", "feldolgozási hiba: {detail}", true},
    {"profileNotFound", "ProfileNotFound", "nincs ilyen profil: {detail}", true},
    {"duplicateProfile", "DuplicateProfile", "már létezik profil ezzel a névvel vagy szerver-felhasználó párossal",
     false},
    {"invalidEmail", "InvalidEmail", "érvénytelen e-mail cím", false},
    {"invalidQuota", "InvalidQuota", "a kvóta csak nemnegatív szám lehet, vagy üresen hagyható", false},
    {"unexpectedResponse", "UnexpectedResponse", "a szerver váratlan választ adott: {detail}", true},
    {"unknownServerData", "UnknownServerData", "a szerver ismeretlen adatot küldött: {detail}", true},
    {"invalidRequestData", "InvalidRequestData", "a felület érvénytelen adatot küldött: {detail}", true},
    {"responseNotJson", "ResponseNotJson", "a szerver válasza HTML, nem JSON", false},
    {"passwordNotReturned", "PasswordNotReturned",
     "a szerver válasza sem új jelszót, sem a reset-link elküldésének visszaigazolását nem tartalmazta", false},
    {"tokenNotReturned", "TokenNotReturned", "a szerver elfogadta a bejelentkezést, de nem küldött hozzáférési tokent",
     false},
    {"adminProbeFailed", "AdminProbeFailed", "nem sikerült ellenőrizni az admin jogosultságot: {detail}", true},
    {"dataDirUnavailable", "DataDirUnavailable", "az alkalmazás adatkönyvtára nem érhető el: {detail}", true},
    {"userNotFound", "UserNotFound", "nincs ilyen felhasználó a szerveren", false},
    {"groupNotFound", "GroupNotFound", "ez a csoport nem létezik a szerveren", false},
    {"groupNameConflict", "GroupNameConflict", "ilyen nevű csoport már van: {detail}", true},
    {"invalidGroupName", "InvalidGroupName", "érvénytelen csoportnév: {detail}", true},
    {"emptyGroupName", "EmptyGroupName", "a csoport neve nem lehet üres", false},
    {"groupNameHasDisallowedCharacter", "GroupNameHasDisallowedCharacter",
     "a csoport neve nem tartalmazhat ilyen karaktert: {detail}", true},
    {"lastOwnerRemoval", "LastOwnerRemoval", "a tulajdonos nem távolítható el a saját csoportjából", false},
    {"weakPassword", "WeakPassword", "a szerver elutasította az új jelszót: {detail}", true},
    {"adminRightsRevoked", "AdminRightsRevoked", "ez a fiók időközben elvesztette az adminisztrátori jogát", false},
    {"userAlreadyExists", "UserAlreadyExists", "már létezik felhasználó ezzel az e-mail címmel", false},
    {"profileRetargeted", "ProfileRetargeted",
     "a profil szerver-címe vagy felhasználóneve megváltozott, amíg a csatlakozás tartott, ezért a kapcsolat nem jött "
     "létre — ellenőrizd az adatokat, és csatlakozz újra",
     false},
    {"notConnectedToServer", "NotConnectedToServer", "nincs élő kapcsolat egyetlen szerverrel sem", false},
    {"groupManagementNotPermitted", "GroupManagementNotPermitted",
     "a csoporttagság módosításához csoport-kezelői jog kell", false},
    {"memberAddRejected", "MemberAddRejected",
     "a szerver elutasította a felhasználó hozzáadását a csoporthoz: {detail}", true},
    {"libraryNotFound", "LibraryNotFound", "ez a könyvtár nem létezik a szerveren", false},
    {"encryptedLibraryNotBrowsable", "EncryptedLibraryNotBrowsable", "titkosított könyvtár tartalma nem böngészhető",
     false},
    {"contentBrowsingDisabled", "ContentBrowsingDisabled", "a szerver nem engedi a könyvtárak tartalmának böngészését",
     false},
    {"pathNotFound", "PathNotFound", "a keresett fájl vagy mappa nincs meg: {detail}", true},
    {"historyLimitNotApplicable", "HistoryLimitNotApplicable", "a szerver elutasította a verziótörténet-szabályt",
     false},
    {"serverOperationFailed", "ServerOperationFailed", "a szerver nem tudta végrehajtani a műveletet: {detail}", true},
    {"uploadFailed", "UploadFailed", "a feltöltés nem sikerült: {detail}", true},
    {"localFileUnreadable", "LocalFileUnreadable", "a kiválasztott fájl nem olvasható: {detail}", true},
    {"localFileUnwritable", "LocalFileUnwritable", "a fájl nem írható a megadott helyre: {detail}", true},
    {"libraryNotInTrash", "LibraryNotInTrash", "ez a könyvtár már nincs a kukában", false},
    {"systemLibraryProtected", "SystemLibraryProtected", "a rendszer-könyvtár nem törölhető: {detail}", true},
    {"emptyLibraryName", "EmptyLibraryName", "a könyvtár neve nem lehet üres", false},
    {"libraryNameHasDisallowedCharacter", "LibraryNameHasDisallowedCharacter",
     "a könyvtár neve nem tartalmazhat ilyen karaktert: {detail}", true},
    {"libraryNameReserved", "LibraryNameReserved", "a könyvtár neve nem lehet „..”", false},
    {"invalidLibraryName", "InvalidLibraryName", "a szerver elutasította ezt a könyvtárnevet: {detail}", true},
    {"transferTargetNotFound", "TransferTargetNotFound", "nincs ilyen felhasználó a szerveren: {detail}", true},
    {"transferRejected", "TransferRejected", "a szerver elutasította a tulajdonos-átadást: {detail}", true},
    {"shareManagementNotPermitted", "ShareManagementNotPermitted",
     "a megosztások kezeléséhez külön adminisztrátori jog kell", false},
    {"shareLinkNotFound", "ShareLinkNotFound", "ez a megosztási link már nem létezik", false},
    {"folderNotFound", "FolderNotFound", "ez a mappa nem létezik a könyvtárban", false},
    {"shareTargetNotFound", "ShareTargetNotFound", "nincs ilyen felhasználó vagy csoport a szerveren: {detail}", true},
    {"shareNotFound", "ShareNotFound", "ez a felhasználó vagy csoport nincs megosztva erre a könyvtárra", false},
    {"invalidSharePermission", "InvalidSharePermission", "a szerver elutasította ezt a jogosultságot: {detail}", true},
    {"linkDetailUnavailable", "LinkDetailUnavailable", "a szerver nem tudta összeállítani ennek a linknek az adatait",
     false},
    {"userManagementNotPermitted", "UserManagementNotPermitted",
     "a felhasználó hozzáféréseinek megtekintéséhez külön adminisztrátori jog kell", false},
    {"nasNotConfigured", "NasNotConfigured", "nincs beállítva NAS-kapcsolat", false},
    {"nasPasswordMissing", "NasPasswordMissing", "a NAS-kapcsolathoz nincs mentett jelszó", false},
    {"nasCertificateUntrusted", "NasCertificateUntrusted", "a NAS tanúsítványa nem megbízható: {detail}", true},
    {"nasUnreachable", "NasUnreachable", "a NAS nem érhető el: {detail}", true},
    {"nasDisabled", "NasDisabled", "a NAS-modul ki van kapcsolva", false},
    {"nasNotConnected", "NasNotConnected", "nincs élő kapcsolat a NAS-szal", false},
    {"nasSessionExpired", "NasSessionExpired", "a NAS munkamenete lejárt", false},
    {"nasApiUnavailable", "NasApiUnavailable", "ez a NAS nem támogatja a kért File Station műveletet: {detail}", true},
    {"nasPermissionDenied", "NasPermissionDenied", "a NAS-fióknak nincs jogosultsága ehhez a művelethez", false},
    {"nasAccountDisabled", "NasAccountDisabled", "ezt a NAS-fiókot letiltották", false},
    {"nasReadOnly", "NasReadOnly", "a NAS megosztott könyvtára csak olvasható", false},
    {"nasTargetExists", "NasTargetExists", "ilyen nevű fájl vagy mappa már van a NAS-on", false},
    {"nasNoSpace", "NasNoSpace", "nincs elég szabad hely a NAS-on", false},
    {"nasOperationFailed", "NasOperationFailed", "a NAS nem tudta végrehajtani a műveletet (hibakód: {detail})", true},
    {"nasInvalidPath", "NasInvalidPath", "érvénytelen NAS-útvonal: {detail}", true},
    {"nasVolumePathUsed", "NasVolumePathUsed",
     "a NAS-útvonal a kötet elérési útja; a megosztott könyvtár nevével kell kezdődnie: {detail}", true},
    {"nasPathOutsideRoot", "NasPathOutsideRoot", "ez az útvonal kilépne a beállított NAS-mappából: {detail}", true},
    {"nasTaskTimedOut", "NasTaskTimedOut", "a NAS-művelet nem fejeződött be időben (feladat: {detail})", true},
    {"reportWriteFailed", "ReportWriteFailed", "a riport mentése nem sikerült: {detail}", true},
    {"bulkAlreadyRunning", "BulkAlreadyRunning", "már fut egy tömeges művelet", false},
    {"internalError", "Other", nullptr, true},
}};

// The index is not range-checked, so the code must be a real enumerator. The returned row is
// static and can be referred to for as long as the program runs.
const ErrorInfo& info(ErrorCode code) { return error_table[static_cast<std::size_t>(code)]; }

// Wraps the text in double quotes for diagnostic output. Only quotes and backslashes are escaped,
// so a"b becomes "a\"b", and a line break is copied as it is.
std::string quoted_debug(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

const std::string_view poisoned_lock_text = "poisoned lock: another task failed inside";

// Leaves the detail unset, which is not the same as empty: diagnostic then prints the bare name.
// If the code's message has a mark, message puts nothing in its place.
AppError AppError::plain(ErrorCode code) { return AppError(code, std::nullopt); }

AppError AppError::with_text(ErrorCode code, std::string text) { return AppError(code, std::move(text)); }

// The causes run from the outermost failure to the innermost, and error_chain_text joins them into
// one detail without plain repeats.
AppError AppError::network(const std::vector<std::string>& failure_chain) {
  return AppError(ErrorCode::network, error_chain_text(failure_chain));
}

AppError AppError::unsupported_server(std::string found, std::string minimum) {
  // The combined detail is built first because the two strings are moved away right after. Found
  // 9.0 with minimum 11.0 gives "9.0 (minimum: 11.0)", while the separate parts are kept for
  // diagnostic.
  AppError error(ErrorCode::unsupportedServer, found + " (minimum: " + minimum + ")");
  error.found_ = std::move(found);
  error.minimum_ = std::move(minimum);
  return error;
}

AppError AppError::keyring(std::string text) { return AppError(ErrorCode::keyringError, std::move(text)); }
AppError AppError::database(std::string text) { return AppError(ErrorCode::databaseError, std::move(text)); }
AppError AppError::migration(std::string text) { return AppError(ErrorCode::migrationError, std::move(text)); }

AppError AppError::processing(std::string message, std::optional<std::pair<std::size_t, std::size_t>> line_column) {
  if (line_column) {
    message += " at line " + std::to_string(line_column->first) + " column " + std::to_string(line_column->second);
  }
  return AppError(ErrorCode::processingError, std::move(message));
}

// The detail is the identifier in lower case, so the same profile reads the same however the
// caller wrote it.
AppError AppError::profile_not_found(std::string_view uuid) {
  std::string lower(uuid);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold. The result is cast back to char for the string.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return AppError(ErrorCode::profileNotFound, std::move(lower));
}

// The caller's message is stored as the detail, and since this code has no fixed text, message
// returns it word for word.
AppError AppError::internal(std::string message) { return AppError(ErrorCode::internalError, std::move(message)); }

AppError AppError::internal_from_poison() { return internal(std::string(poisoned_lock_text)); }

// The view points into the static table, not into this object, so it stays valid after the error
// is gone.
std::string_view AppError::code() const { return info(code_).code; }

std::string AppError::message() const {
  const ErrorInfo& entry = info(code_);
  // Must come before the string is built below, because constructing a std::string from a null
  // pointer is undefined.
  if (entry.message == nullptr) return detail_.value_or("");
  std::string text = entry.message;
  constexpr std::string_view mark = "{detail}";
  // Replaces the first mark only, once, and does not scan the inserted text again, so a detail
  // that itself contains the mark is shown as it is. A message without a mark is returned
  // unchanged even if a detail is set.
  if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), detail_.value_or(""));
  return text;
}

// Gives the form with the variant name instead of the Hungarian text. A code with no detail gives
// NotAdmin, one with a detail gives InvalidUrl("x"), and an unsupported server gives
// UnsupportedServer { found: "9.0", minimum: "11.0" }.
std::string AppError::diagnostic() const {
  std::string name(info(code_).variant_name);
  // Tested before the detail, because this error has a detail too and would otherwise be printed
  // in the one-value form.
  if (code_ == ErrorCode::unsupportedServer) {
    return name + " { found: " + quoted_debug(found_) + ", minimum: " + quoted_debug(minimum_) + " }";
  }
  if (!detail_) return name;
  return name + "(" + quoted_debug(*detail_) + ")";
}

// The detail goes along separately even though the message already includes it, and it stays unset
// when there is none.
CommandError AppError::to_command_error() const { return CommandError{std::string(code()), message(), detail_}; }

// Joins a chain of causes with ": ", leaving out a cause that the last kept text already contains.
// The chain "connect failed: timed out", "timed out", "os error 110" gives "connect failed: timed
// out: os error 110". An empty chain gives an empty string.
std::string error_chain_text(const std::vector<std::string>& failure_chain) {
  if (failure_chain.empty()) return {};
  // The first text is kept without a test, so the list is never empty and back() below is valid.
  // The views point into failure_chain, which outlives them.
  std::vector<std::string_view> kept{failure_chain.front()};
  for (std::size_t i = 1; i < failure_chain.size(); ++i) {
    const std::string& cause = failure_chain[i];
    // Compares with the last kept text only, so a repeat of an earlier one is kept if something
    // else came between. An empty cause is found in any text and is therefore skipped.
    if (kept.back().find(cause) != std::string_view::npos) continue;
    kept.push_back(cause);
  }
  std::string joined;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) joined += ": ";
    joined += kept[i];
  }
  return joined;
}

// The inverse of code(): the position of the matching row is turned back into the enumerator. The
// match is exact and case-sensitive against the code column, so "keyringError" is found but the
// variant name "Keyring" is not. An unknown text gives nullopt rather than a fallback code.
std::optional<ErrorCode> error_code_from_text(std::string_view code) {
  for (std::size_t i = 0; i < error_table.size(); ++i) {
    if (error_table[i].code == code) return static_cast<ErrorCode>(i);
  }
  return std::nullopt;
}

// Answers for the code in general, not for one error: an AppError made by plain has no detail even
// where this returns true.
bool error_code_carries_detail(ErrorCode code) { return info(code).carries_detail; }

}  // namespace tarvane
