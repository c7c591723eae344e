/*
 * Fills and empties the one session slot in the application state. Both ways in, a stored token or
 * a password sign-in, end in the same chain of server checks, which assigns the slot as its last
 * step, so a failed attempt leaves the earlier session as it was. The slot's mutex is taken by the
 * commands themselves and not by the shared chain, which relies on its caller holding it. Results
 * travel as a status value that is turned into JSON only at the command table.
 */
#include "commands/session.hpp"

#include <mutex>

#include "api/account_info.hpp"
#include "api/admin_probe.hpp"
#include "api/auth.hpp"
#include "api/server_info.hpp"
#include "commands/profile_rules.hpp"

namespace tarvane {
namespace {

// The slot is changed only while this lock is held; a holder may keep it
// across requests and blocking jobs.
using SessionLock = std::unique_lock<std::mutex>;

// The lock is handed to the caller by value and lasts as long as the caller's local variable, so
// each command holds it until it returns.
SessionLock lock_session(AppState& state) { return SessionLock(state.session->mutex); }

// The database lock is a local of this function, so it is held for this one update and not across
// the server requests before it.
Status record_connection_time(AppState& state, const Uuid& id) {
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  return touch_last_connected(**connection, id);
}

// The session's client: both HTTP clients are HTTPS only and built before
// any request is sent.
Result<api::ApiClient> build_session_client(const Url& base_url, const std::string& token,
                                            const SessionClientLimits& limits) {
  auto http = api::HttpClient::create(limits.http);
  if (!http) return fail(http);
  auto transfer_http = api::HttpClient::create(limits.transfer_http);
  if (!transfer_http) return fail(transfer_http);
  return api::ApiClient{.base_url = base_url.href(), .token = token, .http = *http, .transfer_http = *transfer_http};
}

// The features are copied into a vector in the iteration order of the capability set, since the
// status needs a plain list. The name, address and user come from the stored profile, while the
// canonical email is the one the server reported.
ConnectedStatus connected_status(const ProfileRow& profile, const api::AccountInfo& account,
                                 const api::ServerVersion& version, const ServerCapabilities& server) {
  return ConnectedStatus{
      .profile_id = profile.id.text(),
      .profile_name = profile.name,
      .base_url = profile.base_url,
      .username = profile.username,
      .canonical_email = account.email,
      .server_version = version.text(),
      .edition = server.is_pro ? "pro" : "ce",
      .features = {server.features.begin(), server.features.end()},
  };
}

}  // namespace

Json session_status_dto(const SessionStatus& status) {
  // The two unfinished kinds return at once with the status alone, so the empty connected part
  // they carry never reaches the interface.
  switch (status.kind) {
    case SessionStatus::Kind::needsCredentials: return Json{{"status", "needsCredentials"}};
    case SessionStatus::Kind::needsOtp: return Json{{"status", "needsOtp"}};
    case SessionStatus::Kind::connected: break;
  }
  return Json{{"status", "connected"},
              {"profileId", status.connected.profile_id},
              {"profileName", status.connected.profile_name},
              {"baseUrl", status.connected.base_url},
              {"username", status.connected.username},
              {"canonicalEmail", status.connected.canonical_email},
              {"serverVersion", status.connected.server_version},
              {"edition", status.connected.edition},
              {"features", status.connected.features}};
}

// The steps run from harmless to lasting: address and clients first, then the server requests,
// then the two local writes, then the slot. Any early return therefore leaves nothing behind from
// the later steps.
Result<SessionStatus> establish_session(AppState& state, std::optional<ActiveSession>& slot, const ProfileRow& profile,
                                        const std::string& token, const std::optional<std::string>& token_to_store,
                                        const SessionClientLimits& limits) {
  auto base_url = normalize_base_url(profile.base_url);
  if (!base_url) return fail(base_url);
  auto client = build_session_client(*base_url, token, limits);
  if (!client) return fail(client);

  auto info = api::fetch_server_info(*client);
  if (!info) return fail(info);
  auto version = api::parse_server_version(info->version);
  if (!version) return fail(version);
  ServerCapabilities server{.features = {info->features.begin(), info->features.end()},
                            .major = version->major,
                            .minor = version->minor,
                            .patch = version->patch};
  // Set after construction because it is derived from the finished feature set. A server listing
  // "seafile-pro" gets the edition "pro" in the status, any other "ce".
  server.is_pro = server.features.contains("seafile-pro");

  // Only success or failure of the probe counts here; its value is not used. A failure ends the
  // attempt before the account is read or anything is written.
  if (auto admin = api::probe_admin(*client); !admin) return fail(admin);
  auto account = api::fetch_account_info(*client);
  if (!account) return fail(account);

  if (auto touched = record_connection_time(state, profile.id); !touched) return fail(touched);
  // Absent when the token was just read from the store, so a reconnect does not write the same
  // token again.
  if (token_to_store) {
    if (auto stored = store_token(state, profile.id, *token_to_store); !stored) return fail(stored);
  }

  // The status must be built before the next line, which moves the client and the capabilities
  // into the slot; afterwards their features could no longer be read here.
  SessionStatus status{SessionStatus::Kind::connected, connected_status(profile, *account, *version, server)};
  slot = ActiveSession{.client = std::move(*client), .server = std::move(server), .profile_id = profile.id};
  return status;
}

Result<SessionStatus> connect(AppState& state, const std::string& profile_id) {
  auto id = parse_profile_id(profile_id);
  if (!id) return fail(id);
  // Taken before the profile and token are read and held through the server checks, so no other
  // session command can change the slot in between.
  SessionLock session = lock_session(state);
  auto profile = load_profile(*state.db, *id);
  if (!profile) return fail(profile);
  auto token = read_stored_token(state, *id);
  if (!token) return fail(token);
  // Two levels are told apart: a failed read of the store has already returned as an error, while
  // a successful read that found no token asks for credentials.
  if (!*token) return SessionStatus::needs_credentials();

  auto status = establish_session(state, state.session->value, *profile, **token, std::nullopt);
  // Success and every error but a refused token leave here unchanged. A server that cannot be
  // reached, for example, keeps the stored token for the next attempt.
  if (status || status.error().kind() != ErrorCode::invalidCredentials) return status;
  // The server no longer accepts the stored token: forget it, so the next
  // attempt asks for the password instead of failing the same way.
  if (auto deleted = delete_stored_token(state, *id); !deleted) return fail(deleted);
  return SessionStatus::needs_credentials();
}

Result<SessionStatus> authenticate(AppState& state, const std::string& profile_id, const std::string& password,
                                   const std::optional<std::string>& otp, std::chrono::milliseconds sign_in_limit) {
  auto id = parse_profile_id(profile_id);
  if (!id) return fail(id);
  // No session lock while the sign-in runs: a slow server must not hold up
  // connecting, disconnecting or editing profiles.
  auto first = load_profile(*state.db, *id);
  // This first copy of the profile supplies the address and user name for the sign-in and is
  // compared with a second copy once the lock is held.
  if (!first) return fail(first);
  auto server = normalize_base_url(first->base_url);
  if (!server) return fail(server);
  auto reply = api::obtain_auth_token(*server, first->username, password, otp, sign_in_limit);
  if (!reply) return fail(reply);
  auto outcome = api::classify_auth_response(*reply, otp.has_value());
  if (!outcome) return fail(outcome);
  // A missing code is a normal next step and is answered as a status, while a wrong code or
  // password is an error. Only a token goes on to the session.
  switch (outcome->kind) {
    case api::AuthOutcome::Kind::OtpRequired: return SessionStatus::needs_otp();
    case api::AuthOutcome::Kind::OtpInvalid: return fail(ErrorCode::invalidOtp);
    case api::AuthOutcome::Kind::InvalidCredentials: return fail(ErrorCode::invalidCredentials);
    case api::AuthOutcome::Kind::Token: break;
  }

  SessionLock session = lock_session(state);
  auto second = load_profile(*state.db, *id);
  if (!second) return fail(second);
  // The token was issued for the address and account of the first read; an
  // edit saved meanwhile must not receive it.
  if (second->base_url != first->base_url || second->username != first->username) {
    // The new token is dropped here, neither stored nor put in the slot. A profile that was merely
    // renamed during the sign-in passes the comparison.
    return fail(ErrorCode::profileRetargeted);
  }
  // The token is passed twice: once for the client that runs the checks, once to be stored after
  // they pass. The second copy of the profile is used, so a new name shows in the status.
  return establish_session(state, state.session->value, *second, outcome->token, outcome->token);
}

// Only the slot is emptied. The stored token stays, so a later connect can open the session
// without a password. The call waits while another command holds the lock.
void disconnect(AppState& state) {
  SessionLock session = lock_session(state);
  state.session->value.reset();
}

Status sign_out(AppState& state) {
  SessionLock session = lock_session(state);
  // Without a session there is no profile to sign out of, and the call succeeds without touching
  // the secret store.
  if (!state.session->value) return {};
  // The lock stays held across the deletion, so no command sees a session
  // whose token is half removed.
  if (auto deleted = delete_stored_token(state, state.session->value->profile_id); !deleted) {
    // The session stays in the slot when the deletion fails, so signing out can be tried again for
    // the same profile.
    return fail(deleted);
  }
  // Reset comes last because the deletion above takes the profile id from the slot.
  state.session->value.reset();
  return {};
}

void register_session_commands(CommandTable& table) {
  // The handlers below capture this helper by copy, since they stay in the table after this
  // function has returned.
  auto status_dto = [](Result<SessionStatus> status) -> Result<Json> {
    if (!status) return fail(status);
    return session_status_dto(*status);
  };
  table.add(
      "connect", [status_dto](AppState& state, std::string id) { return status_dto(connect(state, id)); },
      arg::Text{"profileId"});
  table.add(
      "authenticate",
      [status_dto](AppState& state, std::string id, std::string password, std::optional<std::string> otp) {
        // No time limit is passed, so the default of 30 seconds from the declaration applies to
        // the sign-in.
        return status_dto(authenticate(state, id, password, otp));
      },
      arg::Text{"profileId"}, arg::Text{"password"}, arg::OptionalText{"otp"});
  table.add("disconnect", [](AppState& state) -> Result<Json> {
    disconnect(state);
    return Json(nullptr);
  });
  table.add("sign_out", [](AppState& state) -> Result<Json> {
    if (auto done = sign_out(state); !done) return fail(done);
    return Json(nullptr);
  });
}

}  // namespace tarvane
