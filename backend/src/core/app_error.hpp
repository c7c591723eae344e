#pragma once
// The closed set of failures of the native side. Every failure is a value:
// operations return std::expected<T, AppError>, and a failed command turns its
// AppError into a CommandError for the interface.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvane {

enum class ErrorCode : std::uint8_t {
  insecureUrl,
  invalidUrl,
  emptyAddress,
  addressContainsCredentials,
  emptyProfileName,
  emptyUsername,
  network,
  invalidCredentials,
  invalidOtp,
  notAdmin,
  unsupportedServer,
  unparseableVersion,
  keyringError,
  databaseError,
  migrationError,
  processingError,
  profileNotFound,
  duplicateProfile,
  invalidEmail,
  invalidQuota,
  unexpectedResponse,
  unknownServerData,
  invalidRequestData,
  responseNotJson,
  passwordNotReturned,
  tokenNotReturned,
  adminProbeFailed,
  dataDirUnavailable,
  userNotFound,
  groupNotFound,
  groupNameConflict,
  invalidGroupName,
  emptyGroupName,
  groupNameHasDisallowedCharacter,
  lastOwnerRemoval,
  weakPassword,
  adminRightsRevoked,
  userAlreadyExists,
  profileRetargeted,
  notConnectedToServer,
  groupManagementNotPermitted,
  memberAddRejected,
  libraryNotFound,
  encryptedLibraryNotBrowsable,
  contentBrowsingDisabled,
  pathNotFound,
  historyLimitNotApplicable,
  serverOperationFailed,
  uploadFailed,
  localFileUnreadable,
  localFileUnwritable,
  libraryNotInTrash,
  systemLibraryProtected,
  emptyLibraryName,
  libraryNameHasDisallowedCharacter,
  libraryNameReserved,
  invalidLibraryName,
  transferTargetNotFound,
  transferRejected,
  shareManagementNotPermitted,
  shareLinkNotFound,
  folderNotFound,
  shareTargetNotFound,
  shareNotFound,
  invalidSharePermission,
  linkDetailUnavailable,
  userManagementNotPermitted,
  nasNotConfigured,
  nasPasswordMissing,
  nasCertificateUntrusted,
  nasUnreachable,
  nasDisabled,
  nasNotConnected,
  nasSessionExpired,
  nasApiUnavailable,
  nasPermissionDenied,
  nasAccountDisabled,
  nasReadOnly,
  nasTargetExists,
  nasNoSpace,
  nasOperationFailed,
  nasInvalidPath,
  nasVolumePathUsed,
  nasPathOutsideRoot,
  nasTaskTimedOut,
  reportWriteFailed,
  bulkAlreadyRunning,
  internalError
};

inline constexpr std::size_t error_code_count = 88;

// What a failed command hands the interface (and what the bulk audit stores).
struct CommandError {
  std::string code;
  std::string message;
  std::optional<std::string> detail;

  friend bool operator==(const CommandError&, const CommandError&) = default;
};

class AppError {
 public:
  // A variant that carries nothing.
  static AppError plain(ErrorCode code);
  // A variant that carries a text (the text becomes the detail).
  static AppError with_text(ErrorCode code, std::string text);
  // `network`: the transport failure and its causes, outermost first.
  static AppError network(const std::vector<std::string>& failure_chain);
  static AppError unsupported_server(std::string found, std::string minimum);
  static AppError keyring(std::string text);
  static AppError database(std::string text);
  static AppError migration(std::string text);
  // `processingError`: the JSON reader's message, with its position when it has one.
  static AppError processing(std::string message,
                             std::optional<std::pair<std::size_t, std::size_t>> line_column = std::nullopt);
  // `profileNotFound`: the id as given; the detail is always lower-case.
  static AppError profile_not_found(std::string_view uuid);
  // `internalError`: a general error; only its own message is kept, never its causes.
  static AppError internal(std::string message);
  static AppError internal_from_poison();

  ErrorCode kind() const { return code_; }
  std::string_view code() const;
  // The Hungarian message with the detail inserted.
  std::string message() const;
  const std::optional<std::string>& detail() const { return detail_; }
  // The variant's diagnostic rendering, e.g. `Sqlite("...")` or `EmptyAddress`.
  std::string diagnostic() const;

  CommandError to_command_error() const;

 private:
  AppError(ErrorCode code, std::optional<std::string> detail) : code_(code), detail_(std::move(detail)) {}
  ErrorCode code_;
  std::optional<std::string> detail_;
  // Only `unsupportedServer` keeps its two parts apart, for its diagnostic form.
  std::string found_;
  std::string minimum_;
};

template <class T>
using Result = std::expected<T, AppError>;
using Status = std::expected<void, AppError>;

inline std::unexpected<AppError> fail(AppError error) { return std::unexpected(std::move(error)); }
inline std::unexpected<AppError> fail(ErrorCode code) { return std::unexpected(AppError::plain(code)); }
inline std::unexpected<AppError> fail(ErrorCode code, std::string text) {
  return std::unexpected(AppError::with_text(code, std::move(text)));
}
// Forwards the failure of a result that failed: `if (!x) return fail(x);`.
template <class T>
std::unexpected<AppError> fail(std::expected<T, AppError>& failed) {
  return std::unexpected(std::move(failed.error()));
}
template <class T>
std::unexpected<AppError> fail(std::expected<T, AppError>&& failed) {
  return std::unexpected(std::move(failed.error()));
}

// The CommandError of a source that failed, none for one that succeeded:
// how a partial failure travels inside a result.
template <class T>
std::optional<CommandError> error_of(const std::expected<T, AppError>& outcome) {
  if (outcome) return std::nullopt;
  return outcome.error().to_command_error();
}

// Joins a failure's own text and the texts of its causes with ": ", leaving out
// a cause whose text already stands inside the last text kept.
std::string error_chain_text(const std::vector<std::string>& failure_chain);

// "poisoned lock: another task failed inside"
extern const std::string_view poisoned_lock_text;

// Error codes by text, for reading stored errors back.
std::optional<ErrorCode> error_code_from_text(std::string_view code);
bool error_code_carries_detail(ErrorCode code);

}  // namespace tarvane
