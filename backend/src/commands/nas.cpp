/*
 * Changes the stored NAS connection and ends the live session where a change calls for it. Each
 * change runs as a blocking store task, and on success the status is loaded afresh, so the answer
 * shows what is stored rather than what was sent. The session is shared through AppState and is
 * reset under its mutex. Registration also adds the session and file commands of the other NAS
 * modules.
 */
#include "commands/nas.hpp"

#include "commands/nas_files.hpp"
#include "commands/nas_rules.hpp"
#include "commands/nas_session.hpp"
#include "core/encoding.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {
namespace {

// The lock is released on return, so it is not held while a store task runs.
void drop_live_session(AppState& state) {
  std::lock_guard lock(state.nas->mutex);
  state.nas->value.reset();
}

// A blocking store operation, awaited; its own failure and the task's both fail.
template <class Job>
Status run_store_task(Job job) {
  // Two results are nested here: the outer one tells whether the task ran, the inner one whether
  // the job succeeded. The outer must be tested first, since the inner exists only when it holds.
  auto done = run_blocking(std::move(job));
  if (!done) return fail(done);
  if (!*done) return fail(*done);
  return {};
}

}  // namespace

Result<Json> nas_status(AppState& state) { return load_nas_status(state); }

Result<Json> save_nas_connection(AppState& state, const NasConnectionInputDto& input,
                                 const std::optional<std::string>& password) {
  // The checks come before the store task, so refused input leaves the saved connection as it was.
  auto root = normalize_remote_path(input.remote_path);
  if (!root) return fail(root);
  // The address is built only to see whether host and port can form one; it is not kept, and the
  // two are stored separately.
  if (auto address = nas_base_url(input.tailscale_host, input.port); !address) return fail(address);
  NasSettings settings{.tailscale_host = std::string(trim_white_space(input.tailscale_host)),
                       .port = input.port,
                       .username = std::string(trim_white_space(input.username)),
                       .remote_path = std::move(*root),
                       .show_root_label = input.show_root_label};
  // The job captures copies, so it does not depend on this function's local variables or on
  // references to the caller's arguments.
  auto saved = run_store_task([db = state.db, secrets = state.secrets, settings, password] {
    return upsert_nas_connection(*db, *secrets, settings, password);
  });
  if (!saved) return fail(saved);
  return load_nas_status(state);
}

Result<Json> delete_nas_connection(AppState& state) {
  // If the store task below fails, the session is already gone although the connection is still
  // stored.
  drop_live_session(state);
  auto deleted =
      run_store_task([db = state.db, secrets = state.secrets] { return delete_nas_connection_row(*db, *secrets); });
  if (!deleted) return fail(deleted);
  return load_nas_status(state);
}

Result<Json> set_nas_enabled(AppState& state, bool enabled) {
  auto switched = run_store_task(
      [db = state.db, secrets = state.secrets, enabled] { return update_nas_enabled(*db, *secrets, enabled); });
  if (!switched) return fail(switched);
  // Unlike deletion, this waits for the store: a failed switch-off returns above and leaves the
  // session alive.
  if (!enabled) drop_live_session(state);
  return load_nas_status(state);
}

// These handlers take the AppState instead of an API client, hence add and not add_server_command.
// Readers again follow the parameter order.
void register_nas_commands(CommandTable& table) {
  using QueryArg = arg::Record<NasListQueryDto>;
  table.add("nas_status", nas_status);
  table.add("save_nas_connection", save_nas_connection, arg::Record<NasConnectionInputDto>{"input"},
            arg::OptionalText{"password"});
  table.add("delete_nas_connection", delete_nas_connection);
  table.add("set_nas_enabled", set_nas_enabled, arg::Boolean{"enabled"});
  table.add("test_nas_connection", test_nas_connection, arg::Record<NasConnectionInputDto>{"input"},
            arg::OptionalText{"password"}, arg::OptionalText{"otp"});
  table.add("nas_connect", nas_connect, arg::OptionalText{"password"}, arg::OptionalText{"otp"});
  table.add("nas_disconnect", nas_disconnect);
  table.add("list_nas_dir", list_nas_dir, QueryArg{"query"});
  table.add("create_nas_folder", create_nas_folder, QueryArg{"query"}, arg::Text{"name"});
  table.add("rename_nas_entry", rename_nas_entry, QueryArg{"query"}, arg::Text{"path"}, arg::Text{"newName"});
  table.add("delete_nas_entries", delete_nas_entries, QueryArg{"query"}, arg::TextList{"paths"});
  table.add("move_nas_entries", move_nas_entries, QueryArg{"query"}, arg::TextList{"paths"}, arg::Text{"destination"});
  table.add("upload_nas_file", upload_nas_file, QueryArg{"query"}, arg::Text{"localPath"});
  // The only file command here without a query: it takes just the remote path and the local
  // target.
  table.add("download_nas_file", download_nas_file, arg::Text{"path"}, arg::Text{"targetPath"});
}

}  // namespace tarvane
