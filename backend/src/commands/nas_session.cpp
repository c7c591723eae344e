/*
 * Signs in to the NAS and looks after the one live session in state.nas. A sign-in builds a
 * session local to the caller, and the mutex is held only to replace, clear or clone the slot. The
 * slot can therefore change while a request is under way, which is why the re-login compares
 * session ids before replacing it. Commands work on clones and never on the slot itself.
 */
#include "commands/nas_session.hpp"

#include "api/nas_auth.hpp"
#include "commands/nas_rules.hpp"
#include "commands/nas_settings.hpp"
#include "core/logging.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {
namespace {

constexpr std::string_view log_target = "tarvane_admin_lib::commands::nas";
// Counts all sign-ins, the first included, so there are at most two pauses.
constexpr int relogin_attempts = 3;

Result<NasConnectionRow> configured_row(AppState& state) {
  auto row = read_nas_connection_row(*state.db);
  if (!row) return fail(row);
  // The read succeeded but found no row, which is a different error from a failed read.
  if (!*row) return fail(ErrorCode::nasNotConfigured);
  return std::move(**row);
}

// Errors of other kinds end the re-login at once instead of being tried again.
bool is_transient(const AppError& error) {
  return error.kind() == ErrorCode::network || error.kind() == ErrorCode::nasUnreachable;
}

}  // namespace

Result<std::string> choose_nas_password(AppState& state, const std::optional<std::string>& password) {
  // Only an absent password leads to the store; an empty one is used as given.
  if (password) return *password;
  auto stored = run_blocking([secrets = state.secrets] { return secrets->get(nas_connection_id); });
  // Three layers are unwrapped in turn: the blocking call, the store's own result and the optional
  // password.
  if (!stored) return fail(stored);
  if (!*stored) return fail(*stored);
  if (!**stored) return fail(ErrorCode::nasPasswordMissing);
  return std::move(***stored);
}

Result<NasOpenOutcome> open_nas_session(AppState& state, const std::optional<std::string>& password,
                                        const std::optional<std::string>& otp) {
  auto row = configured_row(state);
  if (!row) return fail(row);
  auto chosen = choose_nas_password(state, password);
  if (!chosen) return fail(chosen);
  auto base_url = nas_base_url(row->tailscale_host, row->port);
  if (!base_url) return fail(base_url);
  auto login = api::nas_login(*base_url, row->username, *chosen, otp);
  if (!login) return fail(login);
  // Returns before the password is stored, so one that still needs a code is not saved yet.
  if (std::holds_alternative<api::NasNeedsOtp>(*login)) return NasOtpNeeded{};
  std::string cgi_path = api::nas_query_api_info(*base_url);
  auto session = api::build_nas_clients(std::move(*base_url), std::move(std::get<api::NasSid>(*login).sid),
                                        std::move(cgi_path), row->remote_path);
  if (!session) return fail(session);
  // If storing fails, the opening fails too and the new session is dropped, so nas_connect leaves
  // the slot as it was.
  if (password) {
    auto remembered =
        run_blocking([secrets = state.secrets, typed = *password] { return remember_nas_password(*secrets, typed); });
    if (!remembered) return fail(remembered);
    if (!*remembered) return fail(*remembered);
  }
  return std::move(*session);
}

Status remember_nas_password(SecretStore& secrets, const std::string& password) {
  auto stored = secrets.get(nas_connection_id);
  // A failed read ends here without writing. With no password stored, the new one is written.
  if (!stored) return fail(stored);
  if (*stored && **stored == password) return {};
  return secrets.set(nas_connection_id, password);
}

Json nas_connect_dto(bool connected) { return Json{{"status", connected ? "connected" : "needsOtp"}}; }

Result<Json> nas_connect(AppState& state, const std::optional<std::string>& password,
                         const std::optional<std::string>& otp) {
  auto opened = open_nas_session(state, password, otp);
  if (!opened) return fail(opened);
  auto* session = std::get_if<api::NasSession>(&*opened);
  // An earlier live session stays in the slot while the code is awaited.
  if (session == nullptr) return nas_connect_dto(false);
  {
    std::lock_guard lock(state.nas->mutex);
    // Replaces whatever is in the slot, unlike the re-login, which gives way to a change made
    // meanwhile.
    state.nas->value = std::move(*session);
  }
  return nas_connect_dto(true);
}

// Clears the slot without sending a request, and succeeds when it is already empty. Copies already
// handed to running commands are not affected.
Result<Json> nas_disconnect(AppState& state) {
  std::lock_guard lock(state.nas->mutex);
  state.nas->value.reset();
  return Json(nullptr);
}

Status nas_relogin_with_retry(AppState& state, const std::string& expired_sid) {
  std::chrono::milliseconds pause{200};
  for (int attempt = 1;; ++attempt) {
    auto opened = open_nas_session(state, std::nullopt, std::nullopt);
    if (opened) {
      auto* session = std::get_if<api::NasSession>(&*opened);
      // Nobody can type a code during a re-login, so the need for one is reported as an expired
      // session.
      if (session == nullptr) return fail(ErrorCode::nasSessionExpired);
      std::lock_guard lock(state.nas->mutex);
      // If the slot has changed, the new session is dropped and the call still succeeds. Callers
      // must copy the slot again to learn what is live now.
      if (state.nas->value && state.nas->value->sid == expired_sid) state.nas->value = std::move(*session);
      return {};
    }
    // The third failure returns without a pause: the waits are 200 ms after the first and 400 ms
    // after the second.
    if (attempt == relogin_attempts || !is_transient(opened.error())) return fail(opened);
    log::debug(log_target, "a NAS újra-bejelentkezés átmeneti hibán elakadt",
               {{"attempt", std::to_string(attempt)}, {"code", std::string(opened.error().code())}});
    state.sleep(pause);
    pause *= 2;
  }
}

Result<api::NasSession> copy_live_nas_session(AppState& state) {
  auto row = configured_row(state);
  if (!row) return fail(row);
  // Checked on each copy, so switching the connection off stops commands even while a session is
  // still in the slot.
  if (!row->enabled) return fail(ErrorCode::nasDisabled);
  std::lock_guard lock(state.nas->mutex);
  if (!state.nas->value) return fail(ErrorCode::nasNotConnected);
  // The clone is made under the lock, and the caller's requests then run without it.
  return state.nas->value->clone();
}

// The session id is left out because a renewed session has its own; the address and root decide
// where a path leads.
bool same_nas_folder(const api::NasSession& first, const api::NasSession& renewed) {
  return first.base_url == renewed.base_url && first.root == renewed.root;
}

}  // namespace tarvane
