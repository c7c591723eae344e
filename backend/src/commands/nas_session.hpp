#pragma once
// The live NAS session in AppState.nas: opening one by signing in with the
// stored settings, connecting and disconnecting, the re-login after DSM
// reports the session expired, and the frame every File Station command runs
// in. No lock is held across a request or while the other lock is taken.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "api/nas_client.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

struct NasOtpNeeded {};
using NasOpenOutcome = std::variant<api::NasSession, NasOtpNeeded>;

// Signs in with the stored settings and the given password (else the
// stored one), finds the CGI path and builds the session. A given password
// is stored only after the whole opening, and only when it differs from the
// stored one. AppState.nas is not touched.
Result<NasOpenOutcome> open_nas_session(AppState& state, const std::optional<std::string>& password,
                                        const std::optional<std::string>& otp);
// The password as given (untrimmed), else the stored one read on the
// blocking pool; none stored is `nasPasswordMissing`.
Result<std::string> choose_nas_password(AppState& state, const std::optional<std::string>& password);
// Keeps a typed password unless the stored one is byte for byte the same. Blocking.
Status remember_nas_password(SecretStore& secrets, const std::string& password);

// {"status": "connected" | "needsOtp"}
Json nas_connect_dto(bool connected);

Result<Json> nas_connect(AppState& state, const std::optional<std::string>& password,
                         const std::optional<std::string>& otp);
Result<Json> nas_disconnect(AppState& state);

// Signs in again with the stored password, up to three times (200 ms, then
// 400 ms apart) after `network` or `nasUnreachable`. The new session replaces
// the live one only while the slot still holds the expired one (`expired_sid`):
// a disconnect, switch-off or delete meanwhile stays in force.
Status nas_relogin_with_retry(AppState& state, const std::string& expired_sid);

// A change a File Station command makes on a session copy (none for reads).
using NasChange = std::function<Status(const api::NasSession&)>;

// The frame of the File Station commands: the stored row (none:
// `nasNotConfigured`; off: `nasDisabled`), a copy of the live session (none:
// `nasNotConnected`), then `change` and `read` on the copy. On
// `nasSessionExpired` it signs in again once and repeats: the whole work when
// the change had not been made, else the read alone. A change is resent, and
// a read repeated after a change, only on a session with the first copy's
// base URL and root, else `nasSessionExpired`: resending into another folder
// would change the wrong files.
template <class T>
Result<T> run_nas_frame(AppState& state, const NasChange& change,
                        const std::function<Result<T>(const api::NasSession&)>& read);

// The frame's opening checks and the copy of the live session.
Result<api::NasSession> copy_live_nas_session(AppState& state);

// Whether a repeat may run on `renewed` after work began on `first`.
bool same_nas_folder(const api::NasSession& first, const api::NasSession& renewed);

template <class T>
Result<T> run_nas_frame(AppState& state, const NasChange& change,
                        const std::function<Result<T>(const api::NasSession&)>& read) {
  const auto expired = [](const auto& result) {
    return !result && result.error().kind() == ErrorCode::nasSessionExpired;
  };
  auto session = copy_live_nas_session(state);
  if (!session) return fail(session);
  bool relogged = false;
  // Signs in again and takes the new copy; once work was sent it must still
  // address the same folder.
  const auto renew = [&](bool keep_folder) -> Status {
    relogged = true;
    if (auto renewed = nas_relogin_with_retry(state, session->sid); !renewed) return renewed;
    auto fresh = copy_live_nas_session(state);
    if (!fresh) return fail(fresh);
    if (keep_folder && !same_nas_folder(*session, *fresh)) return fail(ErrorCode::nasSessionExpired);
    session = std::move(fresh);
    return {};
  };
  if (change) {
    Status done = change(*session);
    if (expired(done)) {
      if (auto renewed = renew(true); !renewed) return fail(renewed);
      done = change(*session);
    }
    if (!done) return fail(done);
  }
  Result<T> result = read(*session);
  if (expired(result) && !relogged) {
    if (auto renewed = renew(static_cast<bool>(change)); !renewed) return fail(renewed);
    result = read(*session);
  }
  return result;
}

}  // namespace tarvane
