/*
 * Reads the stored log of bulk runs and turns its rows into JSON for the interface. Both list
 * functions take the same path: they find the active profile, lock the database, query with that
 * profile's text, then convert row by row. A failure at any of those stages is returned at once,
 * while a stored step or error text that can't be decoded costs only its own field, so one odd row
 * doesn't hide the rest of the log.
 */
#include "commands/bulk_history.hpp"

#include "app/commands.hpp"
#include "bulk/audit.hpp"
#include "bulk/step.hpp"
#include "core/strict_json.hpp"

namespace tarvane {
namespace {

struct StoredError {
  std::string code;
  std::string message;
  std::optional<std::string> detail;
  static const strict::Record<StoredError>& record() {
    static const strict::Record<StoredError> r{"CommandError",
                                               {
                                                   strict::field("code", &StoredError::code),
                                                   strict::field("message", &StoredError::message),
                                                   strict::optional_field("detail", &StoredError::detail),
                                               }};
    return r;
  }
};

// The low 32 bits, as the counts travel.
std::uint32_t low_bits(std::int64_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Three cases end in the fallback: text that doesn't parse, a parsed value that isn't an object,
// and an object the record refuses. For example, the stored text `timeout` gives code
// `internalError` with `timeout` as both message and detail.
CommandError stored_command_error(std::string_view text) {
  auto tree = strict::parse(text);
  if (tree && tree->kind == strict::Value::Kind::object) {
    auto error = StoredError::record().read(*tree, strict::Document(text));
    if (error) return CommandError{std::move(error->code), std::move(error->message), std::move(error->detail)};
  }
  return CommandError{"internalError", std::string(text), std::string(text)};
}

Json audit_run_dto(const bulk::AuditRun& run) {
  // A run without a finish time gets a null `finishedAt`, so the key is present in either case. A
  // count of 4294967297 would go out as 1, because low_bits keeps 32 bits.
  return Json{{"id", run.id},
              {"kind", run.kind},
              {"targetEmail", run.target_email},
              {"targetLabel", run.target_label},
              {"startedAt", run.started_at},
              {"finishedAt", run.finished_at ? Json(*run.finished_at) : Json(nullptr)},
              {"status", run.status},
              {"stepTotal", low_bits(run.step_total)},
              {"stepFailed", low_bits(run.step_failed)}};
}

Json audit_step_dto(const bulk::AuditStep& row) {
  // The step is decoded from the row's data, but kind and status are taken from the row itself, so
  // they still show when decoding fails.
  auto step = bulk::read_step(row.data);
  Json out = Json::object();
  out["seq"] = low_bits(row.seq);
  out["step"] = step ? bulk::step_dto(*step) : Json(nullptr);
  out["kind"] = row.kind;
  out["status"] = row.status;
  write_command_error_field(out, "error",
                            row.error ? std::optional<CommandError>(stored_command_error(*row.error)) : std::nullopt);
  return out;
}

Result<Json> list_bulk_runs(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto profile = active_profile_id(state);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  const std::string profile_text = profile->text();
  // The count and the page are read under one hold of the database lock, so both describe the same
  // state of the log to other users of that lock.
  auto total = bulk::count_bulk_runs(**connection, profile_text);
  if (!total) return fail(total);
  auto runs = bulk::read_bulk_run_page(**connection, profile_text, page, per_page);
  if (!runs) return fail(runs);
  Json listed = Json::array();
  for (const bulk::AuditRun& run : *runs) listed.push_back(audit_run_dto(run));
  return Json{{"runs", std::move(listed)}, {"totalCount", *total}};
}

Result<Json> list_bulk_run_steps(AppState& state, std::int64_t run_id) {
  auto profile = active_profile_id(state);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  // The profile goes into the query beside the run id, since a run id alone doesn't say whose log
  // is being read.
  auto rows = bulk::read_bulk_run_steps(**connection, run_id, profile->text());
  if (!rows) return fail(rows);
  Json steps = Json::array();
  for (const bulk::AuditStep& row : *rows) steps.push_back(audit_step_dto(row));
  return steps;
}

}  // namespace tarvane
