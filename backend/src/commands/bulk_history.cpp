#include "commands/bulk_history.hpp"

#include <limits>
#include <vector>

#include "app/commands.hpp"
#include "bulk/step.hpp"
#include "core/strict_json.hpp"
#include "db/statements.hpp"

namespace tarvane {
namespace {

constexpr std::string_view count_runs_sql = "SELECT COUNT(*) FROM bulk_runs WHERE profile_id = ?1";
constexpr std::string_view page_runs_sql =
    "SELECT r.id, r.kind, r.target_email, r.target_label, r.started_at, r.finished_at, r.status, "
    "(SELECT COUNT(*) FROM bulk_steps s WHERE s.run_id = r.id) AS step_total, "
    "(SELECT COUNT(*) FROM bulk_steps s WHERE s.run_id = r.id AND s.status = 'failed') AS step_failed "
    "FROM bulk_runs r WHERE r.profile_id = ?1 ORDER BY r.started_at DESC, r.id DESC LIMIT ?2 OFFSET ?3";
constexpr std::string_view run_steps_sql =
    "SELECT s.seq, s.step_kind, s.step_data, s.status, s.error FROM bulk_steps s JOIN bulk_runs r ON r.id = "
    "s.run_id WHERE s.run_id = ?1 AND r.profile_id = ?2 ORDER BY s.seq ASC";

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

struct StepRow {
  std::int64_t seq = 0;
  std::string kind;
  std::string data;
  std::string status;
  std::optional<std::string> error;
};

// The low 32 bits, as the counts travel.
std::uint32_t low_bits(std::int64_t value) { return static_cast<std::uint32_t>(value); }

Result<Json> map_bulk_run_row(const db::Statement& row) {
  auto id = row.integer(0);
  auto kind = row.text(1);
  auto email = row.text(2);
  auto label = row.text(3);
  auto started = row.text(4);
  auto finished = row.optional_text(5);
  auto status = row.text(6);
  auto total = row.integer(7);
  auto failed = row.integer(8);
  if (!id) return fail(id);
  if (!kind) return fail(kind);
  if (!email) return fail(email);
  if (!label) return fail(label);
  if (!started) return fail(started);
  if (!finished) return fail(finished);
  if (!status) return fail(status);
  if (!total) return fail(total);
  if (!failed) return fail(failed);
  return Json{{"id", *id},
              {"kind", *kind},
              {"targetEmail", *email},
              {"targetLabel", *label},
              {"startedAt", *started},
              {"finishedAt", *finished ? Json(**finished) : Json(nullptr)},
              {"status", *status},
              {"stepTotal", low_bits(*total)},
              {"stepFailed", low_bits(*failed)}};
}

Result<StepRow> map_bulk_step_row(const db::Statement& row) {
  auto seq = row.integer(0);
  auto kind = row.text(1);
  auto data = row.text(2);
  auto status = row.text(3);
  auto error = row.optional_text(4);
  if (!seq) return fail(seq);
  if (!kind) return fail(kind);
  if (!data) return fail(data);
  if (!status) return fail(status);
  if (!error) return fail(error);
  return StepRow{*seq, std::move(*kind), std::move(*data), std::move(*status), std::move(*error)};
}

Json audit_step_dto(const StepRow& row) {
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

Result<std::uint32_t> count_runs(db::Connection& connection, std::string_view profile) {
  auto statement = db::prepare_bound(connection, count_runs_sql, profile);
  if (!statement) return fail(statement);
  auto more = statement->step();
  if (!more) return fail(more);
  if (!*more) return fail(AppError::database("COUNT(*) returned no row"));
  auto count = statement->integer(0);
  if (!count) return fail(count);
  if (*count < 0 || *count > std::numeric_limits<std::uint32_t>::max()) {
    return fail(AppError::database("run count out of range: " + std::to_string(*count)));
  }
  return static_cast<std::uint32_t>(*count);
}

}  // namespace

std::uint32_t bulk_runs_offset(std::uint32_t page, std::uint32_t per_page) {
  const std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
  return offset > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(offset);
}

CommandError stored_command_error(std::string_view text) {
  auto tree = strict::parse(text);
  if (tree && tree->kind == strict::Value::Kind::object) {
    auto error = StoredError::record().read(*tree, strict::Document(text));
    if (error) return CommandError{std::move(error->code), std::move(error->message), std::move(error->detail)};
  }
  return CommandError{"internalError", std::string(text), std::string(text)};
}

Result<Json> list_bulk_runs(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto profile = active_profile_id(state);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  const std::string profile_text = profile->text();
  auto total = count_runs(**connection, profile_text);
  if (!total) return fail(total);
  auto statement = db::prepare_bound(**connection, page_runs_sql, std::string_view(profile_text),
                                     static_cast<std::int64_t>(per_page),
                                     static_cast<std::int64_t>(bulk_runs_offset(page, per_page)));
  if (!statement) return fail(statement);
  auto runs = db::collect_rows<Json>(*statement, map_bulk_run_row);
  if (!runs) return fail(runs);
  Json listed = Json::array();
  for (Json& run : *runs) listed.push_back(std::move(run));
  return Json{{"runs", std::move(listed)}, {"totalCount", *total}};
}

Result<Json> list_bulk_run_steps(AppState& state, std::int64_t run_id) {
  auto profile = active_profile_id(state);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  auto statement = db::prepare_bound(**connection, run_steps_sql, run_id, std::string_view(profile->text()));
  if (!statement) return fail(statement);
  auto rows = db::collect_rows<StepRow>(*statement, map_bulk_step_row);
  if (!rows) return fail(rows);
  Json steps = Json::array();
  for (const StepRow& row : *rows) steps.push_back(audit_step_dto(row));
  return steps;
}

}  // namespace tarvane
