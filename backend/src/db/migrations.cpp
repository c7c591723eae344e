/*
 * Compares the given migrations with the rows of the history table and applies those not yet
 * recorded. run_migrations hashes and sorts the set, creates the table if needed, reads and
 * validates its rows, and checks each against the set before any migration's SQL runs. Each
 * pending migration then commits in a transaction of its own, so a run that stops halfway keeps
 * the finished ones and the next run goes on after them. Recorded rows are matched by the checksum
 * from migration_checksum, so a change to its byte layout would make every stored row look
 * altered.
 */
#include "db/migrations.hpp"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/logging.hpp"
#include "db/siphash.hpp"

namespace tarvane::db {
namespace {

// The runner is a component of its own, not one of the program's modules.
constexpr std::string_view target = "tarvane_migrations";

// The sql view still points into the caller's data, which must outlive the run; only the name is
// copied.
struct Migration {
  std::int32_t version;
  std::string name;
  std::string_view sql;
  std::uint64_t checksum;
};

// A row that passed validate: its version fits 32 bits and its checksum is a number. The
// applied_on text is checked there and then dropped, since no later step compares it.
struct HistoryRow {
  std::int32_t version;
  std::string name;
  std::uint64_t checksum;
};

// Names a migration in messages: version 3 with name add_users gives V3__add_users.
std::string display(std::int32_t version, std::string_view name) { return fmt::format("V{}__{}", version, name); }

// Turns any statement error into a migration error, keeping only its detail text, or an empty one
// when it has none.
AppError statement_failure(std::string_view context, const AppError& error) {
  return AppError::migration(fmt::format("`{}`, `{}`", context, error.detail().value_or("")));
}

// Serves both directions: a recorded row that the set lacks, and a migration in the set that was
// passed over below the current version.
AppError missing(std::int32_t version, std::string_view name) {
  return AppError::migration(fmt::format("migration {} is missing from the filesystem", display(version, name)));
}

// RFC 3339 date-time: the pattern, then the calendar and the clock.
bool is_rfc3339(const std::string& text) {
  // Groups 1 to 3 are the date, 4 to 6 the clock, 9 and 10 the zone offset. They hold two or four
  // digits each, so std::stoi below can neither throw nor overflow.
  static const std::regex pattern(
      R"(^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(\.\d+)?([Zz]|[+-](\d{2}):(\d{2}))$)");
  std::smatch parts;
  if (!std::regex_match(text, parts, pattern)) return false;
  // With a Z zone the offset groups do not match and count as 0, which passes the range checks.
  auto number = [&](int index) { return parts[index].matched ? std::stoi(parts[index].str()) : 0; };
  const date::year_month_day day{date::year(number(1)), date::month(static_cast<unsigned>(number(2))),
                                 date::day(static_cast<unsigned>(number(3)))};
  // The calendar check refuses 2023-02-29 and takes 2024-02-29. Second 60 is let through for leap
  // seconds.
  return day.ok() && number(4) < 24 && number(5) < 60 && number(6) < 61 && number(9) < 24 && number(10) < 60;
}

// The whole text must be digits: from_chars takes no plus sign or leading blank, reports a value
// above 64 bits as an error, and stops at the letter in 12a, so the end pointer falls short.
std::optional<std::uint64_t> parse_checksum(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// UTC to the second, then the nanoseconds without trailing zeros when not zero.
std::string applied_on_text(std::chrono::system_clock::time_point when) {
  const auto nanos = std::chrono::time_point_cast<std::chrono::nanoseconds>(when);
  // Floor rather than truncation keeps the fraction from going negative for times before 1970.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(nanos);
  std::string text = date::format("%Y-%m-%dT%H:%M:%S", seconds);
  if (const auto fraction = (nanos - seconds).count(); fraction != 0) {
    // The padding to nine digits keeps the place value: 5000000 nanoseconds become 005000000 and
    // then .005, where unpadded digits would read .5. The fraction is not zero here, so a last
    // nonzero digit is always found.
    std::string digits = fmt::format("{:09}", fraction);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  return text + "Z";
}

// The row as SQLite holds it, with a 64-bit version, so that validate can see a number too large
// for 32 bits before narrowing it.
struct StoredRow {
  std::int64_t version;
  std::string name;
  std::string applied_on;
  std::string checksum;
};

// The column numbers follow the SELECT in applied_migrations; change both together.
Result<StoredRow> read_stored_row(const Statement& row) {
  auto version = row.integer(0);
  if (!version) return fail(version);
  auto name = row.text(1);
  if (!name) return fail(name);
  auto applied_on = row.text(2);
  if (!applied_on) return fail(applied_on);
  auto checksum = row.text(3);
  if (!checksum) return fail(checksum);
  return StoredRow{*version, std::move(*name), std::move(*applied_on), std::move(*checksum)};
}

// A row that only a hand edit can produce is named, instead of misread.
Result<HistoryRow> validate(StoredRow row) {
  if (row.version < INT32_MIN || row.version > INT32_MAX) {
    return fail(AppError::migration(fmt::format("history row with version {} is out of range", row.version)));
  }
  const auto version = static_cast<std::int32_t>(row.version);
  if (!is_rfc3339(row.applied_on)) {
    return fail(AppError::migration(
        fmt::format("history row {} has an applied_on that is not an RFC 3339 time", display(version, row.name))));
  }
  const auto sum = parse_checksum(row.checksum);
  if (!sum) {
    return fail(AppError::migration(fmt::format("history row {} has a checksum that is not an unsigned decimal number",
                                                display(version, row.name))));
  }
  return HistoryRow{version, std::move(row.name), *sum};
}

// Runs `work` inside one transaction; a failure rolls it back and carries `context`.
template <class Work>
Status in_transaction(Connection& connection, std::string_view context, Work work) {
  auto transaction = connection.begin();
  if (!transaction) return fail(statement_failure(context, transaction.error()));
  // Returning here skips the commit, and the work is undone as the transaction object goes out of
  // scope.
  if (auto done = work(); !done) return fail(statement_failure(context, done.error()));
  if (auto committed = transaction->commit(); !committed) return fail(statement_failure(context, committed.error()));
  return {};
}

// Rows come back in ascending version order, which run_migrations relies on to find the newest
// one. Validation happens after the read transaction has ended, so its errors carry their own text
// without the context prefix.
Result<std::vector<HistoryRow>> applied_migrations(Connection& connection) {
  std::vector<StoredRow> stored;
  auto read = in_transaction(connection, "error getting applied migrations", [&]() -> Status {
    auto statement = connection.prepare(
        "SELECT version, name, applied_on, checksum FROM refinery_schema_history ORDER BY version ASC");
    if (!statement) return fail(statement);
    auto rows = collect_rows<StoredRow>(*statement, read_stored_row);
    if (!rows) return fail(rows);
    stored = std::move(*rows);
    return {};
  });
  if (!read) return fail(read);
  std::vector<HistoryRow> rows;
  for (auto& row : stored) {
    auto valid = validate(std::move(row));
    if (!valid) return fail(valid);
    rows.push_back(std::move(*valid));
  }
  return rows;
}

// Looks up each recorded row by version alone, then compares name and checksum, so a renamed
// migration is refused just like one with edited SQL.
Status check_applied(const std::vector<HistoryRow>& applied, const std::vector<Migration>& migrations) {
  for (const auto& row : applied) {
    const auto known = std::ranges::find(migrations, row.version, &Migration::version);
    if (known == migrations.end()) return fail(missing(row.version, row.name));
    if (known->name != row.name || known->checksum != row.checksum) {
      return fail(
          AppError::migration(fmt::format("applied migration {} is different than filesystem one {}",
                                          display(row.version, row.name), display(known->version, known->name))));
    }
  }
  return {};
}

}  // namespace

// The 0xFF bytes cannot occur in UTF-8 text, so they mark clearly where the name and the SQL end.
std::uint64_t migration_checksum(std::string_view name, std::int32_t version, std::string_view sql) {
  std::string bytes(name);
  bytes += '\xff';
  // The unsigned copy makes the shifts well defined for a negative version too. Version 258 is
  // appended as the bytes 02 01 00 00.
  const auto raw = static_cast<std::uint32_t>(version);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((raw >> shift) & 0xff);
  bytes += sql;
  bytes += '\xff';
  return siphash13_zero_keys(bytes);
}

Status run_migrations(Connection& connection, std::span<const EmbeddedMigration> embedded) {
  std::vector<Migration> migrations;
  for (const auto& m : embedded) {
    migrations.push_back({m.version, std::string(m.name), m.sql, migration_checksum(m.name, m.version, m.sql)});
  }
  // The set arrives sorted by file name, where V10 comes before V2; the steps below need number
  // order.
  std::ranges::sort(migrations, {}, &Migration::version);

  // The checksum column is text because an unsigned 64-bit value can exceed SQLite's signed
  // integers.
  auto history = in_transaction(connection, "error asserting migrations table", [&] {
    return connection.execute_batch(
        "CREATE TABLE IF NOT EXISTS refinery_schema_history("
        " version INT4 PRIMARY KEY,"
        " name VARCHAR(255),"
        " applied_on VARCHAR(255),"
        " checksum VARCHAR(255));");
  });
  if (!history) return history;

  auto applied = applied_migrations(connection);
  if (!applied) return fail(applied);
  if (auto checked = check_applied(*applied, migrations); !checked) return checked;

  // The last row has the highest version. An empty history leaves this unset, which also switches
  // off the gap check below.
  const std::optional<std::int32_t> current = applied->empty() ? std::nullopt : std::optional(applied->back().version);
  if (current) {
    log::info(target, fmt::format("current version: {}", *current));
  } else {
    log::info(target, "schema history table is empty, going to apply all migrations");
  }

  // These pointers lead into migrations, which must not grow or be sorted again from here on.
  std::vector<const Migration*> pending;
  for (const auto& migration : migrations) {
    // With 1 and 3 recorded and 1 to 4 given, 2 stops the run as missing; without 2 in the set,
    // only 4 would be pending.
    if (std::ranges::find(*applied, migration.version, &HistoryRow::version) != applied->end()) continue;
    // A gap below the current version is never filled.
    if (current && migration.version <= *current) return fail(missing(migration.version, migration.name));
    pending.push_back(&migration);
  }
  if (pending.empty()) {
    log::info(target, "no migrations to apply");
    return {};
  }

  // All time stamps are taken before the first migration runs, and applied_on[i] belongs to
  // pending[i].
  std::vector<std::string> applied_on;
  for (const auto* migration : pending) {
    log::info(target, "applying migration: " + display(migration->version, migration->name));
    applied_on.push_back(applied_on_text(std::chrono::system_clock::now()));
  }

  for (std::size_t i = 0; i < pending.size(); ++i) {
    const Migration& migration = *pending[i];
    // The migration and its history row commit together: a crash between two
    // transactions would leave a schema change without its record, and the
    // next start would run the migration again and fail on it for good.
    auto done = in_transaction(connection, "error applying update", [&]() -> Status {
      if (auto ran = connection.execute_batch(migration.sql); !ran) return ran;
      // Every inline value is the program's own: a build-checked name, a time
      // stamp and a number, none of which can hold a quote.
      return connection.execute_batch(fmt::format(
          "INSERT INTO refinery_schema_history (version, name, applied_on, checksum) VALUES ({}, '{}', '{}', '{}')",
          migration.version, migration.name, applied_on[i], migration.checksum));
    });
    if (!done) return done;
  }
  return {};
}

}  // namespace tarvane::db
