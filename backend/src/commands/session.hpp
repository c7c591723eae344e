#pragma once
// Connecting to a server, signing in, disconnecting and signing out: the
// commands that fill and empty the one session slot.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/http_client.hpp"
#include "app/commands.hpp"
#include "app/profile_store.hpp"
#include "app/state.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/uuid.hpp"

namespace tarvane {

// The connected form of SessionStatus, as the interface receives it.
struct ConnectedStatus {
  std::string profile_id;
  std::string profile_name;
  std::string base_url;
  std::string username;
  std::string canonical_email;
  std::string server_version;
  std::string edition;
  std::vector<std::string> features;
};

struct SessionStatus {
  enum class Kind { needsCredentials, needsOtp, connected };
  Kind kind = Kind::needsCredentials;
  ConnectedStatus connected;

  static SessionStatus needs_credentials() { return {Kind::needsCredentials, {}}; }
  static SessionStatus needs_otp() { return {Kind::needsOtp, {}}; }
};

// {status} while credentials or a code are needed; once connected also the
// profile and what the server told about itself.
Json session_status_dto(const SessionStatus& status);

// The limits of the session's two HTTP clients.
struct SessionClientLimits {
  api::HttpLimits http = api::HttpLimits::api();
  api::HttpLimits transfer_http = api::HttpLimits::transfer();
};

// The connect checks shared by connect and authenticate. The caller holds the
// session lock and passes the slot it guards; on success the slot holds the
// new session, on failure it is unchanged. `token_to_store` is saved in the
// secret store only once every server check has passed.
Result<SessionStatus> establish_session(AppState& state, std::optional<ActiveSession>& slot, const ProfileRow& profile,
                                        const std::string& token, const std::optional<std::string>& token_to_store,
                                        const SessionClientLimits& limits = {});

Result<SessionStatus> connect(AppState& state, const std::string& profile_id);
Result<SessionStatus> authenticate(AppState& state, const std::string& profile_id, const std::string& password,
                                   const std::optional<std::string>& otp,
                                   std::chrono::milliseconds sign_in_limit = std::chrono::seconds(30));
void disconnect(AppState& state);
Status sign_out(AppState& state);

// connect, authenticate, disconnect, sign_out.
void register_session_commands(CommandTable& table);

}  // namespace tarvane
