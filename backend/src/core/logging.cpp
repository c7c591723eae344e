/*
 * Turns a directive text into a Filter and writes the events it allows as single lines on standard
 * output. One process-wide Logger, guarded by its mutex, holds the filter, the colour choice and
 * the spdlog logger. Until install has run there is no filter, so enabled answers false and event
 * returns without writing. After that, event checks the filter under the lock, then formats and
 * writes outside it.
 */
#include "core/logging.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <date/date.h>

namespace tarvane::log {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // std::tolower needs a value in the unsigned char range, hence the lambda's parameter type.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Takes a level by name in any letter case or by its digit, so "WARN" and "2" both give
// Level::warn. The index is cast straight to Level, so the order of `names` must match the enum's
// values.
std::optional<Level> parse_level(std::string_view text) {
  static constexpr std::array<std::string_view, 6> names{"off", "error", "warn", "info", "debug", "trace"};
  const std::string name = lower(text);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i] || name == std::to_string(i)) return static_cast<Level>(i);
  }
  return std::nullopt;
}

bool is_target_text(std::string_view text) {
  if (text.empty()) return false;
  return std::ranges::all_of(
      text, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.'; });
}

// `parent` covers `target` when they are equal or `target` lies below it.
bool covers(std::string_view parent, std::string_view target) {
  // An empty parent is the directive without a target, which covers everything.
  if (parent.empty()) return true;
  if (!target.starts_with(parent)) return false;
  // The "::" test keeps "app" from covering "apple" while it still covers "app::net".
  return target.size() == parent.size() || target.substr(parent.size()).starts_with("::");
}

struct Logger {
  std::mutex mutex;
  std::optional<Filter> filter;
  bool colour = true;
  std::shared_ptr<spdlog::logger> out;
};

// The local static is built on first use, so logging calls need no set-up order between source
// files.
Logger& logger() {
  static Logger instance;
  return instance;
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Each text is five characters wide, so the targets after it line up.
constexpr std::string_view level_text(Level level) {
  switch (level) {
    case Level::error: return "ERROR";
    case Level::warn: return " WARN";
    case Level::info: return " INFO";
    case Level::debug: return "DEBUG";
    case Level::trace: return "TRACE";
    case Level::off: break;
  }
  return "  OFF";
}

constexpr std::string_view level_colour(Level level) {
  switch (level) {
    case Level::error: return "\x1b[31m";
    case Level::warn: return "\x1b[33m";
    case Level::info: return "\x1b[32m";
    case Level::debug: return "\x1b[34m";
    case Level::trace: return "\x1b[35m";
    case Level::off: break;
  }
  return "";
}

constexpr std::string_view dim = "\x1b[2m";
constexpr std::string_view italic = "\x1b[3m";
constexpr std::string_view reset = "\x1b[0m";

}  // namespace

// Reads one piece in one of three forms: "target=level", a bare level for every target, or a bare
// target, which lets through everything up to trace. The level is tried before the target, so
// "info" alone is a level and never a target name. `reason` is set only when nothing is returned.
std::optional<Filter::Directive> Filter::parse_directive(std::string_view piece, std::string& reason) {
  if (auto eq = piece.find('='); eq != std::string_view::npos) {
    std::string_view target = piece.substr(0, eq);
    std::string_view level_part = piece.substr(eq + 1);
    if (!is_target_text(target)) {
      reason = "invalid target";
      return std::nullopt;
    }
    auto level = parse_level(level_part);
    if (!level) {
      reason = "invalid level: " + std::string(level_part);
      return std::nullopt;
    }
    return Directive{std::string(target), *level};
  }
  if (auto level = parse_level(piece)) return Directive{"", *level};
  if (!is_target_text(piece)) {
    reason = "invalid filter directive";
    return std::nullopt;
  }
  return Directive{std::string(piece), Level::trace};
}

namespace {
template <class OnPiece>
void for_each_piece(std::string_view text, OnPiece&& on_piece) {
  std::size_t start = 0;
  // `<=` lets the last round start at the very end of the text; empty pieces, as from "a,,b" or a
  // trailing comma, are skipped.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view piece = text.substr(start, comma - start);
    if (!piece.empty()) on_piece(piece);
    start = comma + 1;
  }
}
}  // namespace

std::optional<Filter> Filter::parse_strict(std::string_view directives) {
  Filter filter;
  bool ok = true;
  for_each_piece(directives, [&](std::string_view piece) {
    std::string reason;
    if (auto directive = parse_directive(piece, reason)) {
      filter.directives_.push_back(std::move(*directive));
    } else {
      ok = false;
    }
  });
  if (!ok) return std::nullopt;
  return filter;
}

Filter Filter::parse_lenient(std::string_view directives) {
  Filter filter;
  for_each_piece(directives, [&](std::string_view piece) {
    std::string reason;
    if (auto directive = parse_directive(piece, reason)) {
      filter.directives_.push_back(std::move(*directive));
    } else {
      std::fprintf(stderr, "ignoring `%.*s`: %s\n", static_cast<int>(piece.size()), piece.data(), reason.c_str());
    }
  });
  return filter;
}

Filter Filter::from_environment() {
  if (auto value = environment("TARVANE_LOG")) {
    // One bad piece drops the whole value and the default filter applies.
    if (auto filter = parse_strict(*value)) return *filter;
  }
  return parse_lenient(default_filter);
}

// Picks one directive and lets it alone decide. With "info,tarvane_admin_lib=debug", a debug event
// of "tarvane_admin_lib::x" is covered by both; the longer target wins and debug (4) <= debug (4)
// passes. Another target has only info (3), so its debug event is dropped.
bool Filter::allows(Level level, std::string_view target) const {
  const Directive* best = nullptr;
  for (const Directive& directive : directives_) {
    if (!covers(directive.target, target)) continue;
    // The most specific target wins; of equals, the later directive.
    if (best == nullptr || directive.target.size() >= best->target.size()) best = &directive;
  }
  return best != nullptr && level != Level::off && static_cast<int>(level) <= static_cast<int>(best->level);
}

std::string format_line(std::chrono::system_clock::time_point when, Level level, std::string_view target,
                        std::string_view message, const std::vector<Field>& fields, bool colour) {
  // Cutting to microseconds fixes the stamp at six decimals, whatever the clock's own precision.
  const auto micros = std::chrono::floor<std::chrono::microseconds>(when);
  std::string line;
  line.reserve(96 + message.size());
  const std::string stamp = date::format("%FT%TZ", micros);
  // Every styled part ends with its own reset, so no colour runs into the plain text after it.
  auto paint = [&](std::string_view style, std::string_view text) {
    if (colour) line += style;
    line += text;
    if (colour) line += reset;
  };
  paint(dim, stamp);
  line += ' ';
  paint(level_colour(level), level_text(level));
  line += ' ';
  paint(dim, std::string(target) + ":");
  line += ' ';
  line += message;
  for (const Field& field : fields) {
    line += ' ';
    paint(italic, field.name);
    paint(dim, "=");
    line += field.value;
  }
  return line;
}

bool colours_from_environment() {
  auto value = environment("NO_COLOR");
  return !value || value->empty();
}

void install(Filter filter, bool colour) {
  Logger& log = logger();
  std::lock_guard lock(log.mutex);
  log.filter = std::move(filter);
  log.colour = colour;
  // The output logger is made once and kept; a later install changes only the filter and the
  // colour.
  if (!log.out) {
    auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    log.out = std::make_shared<spdlog::logger>("tarvane", std::move(sink));
    // The line arrives fully formatted, so spdlog adds nothing of its own but the line end.
    log.out->set_pattern("%v");
    log.out->set_level(spdlog::level::trace);
    // Every level flushes, so a line is not left in a buffer if the process ends abruptly.
    log.out->flush_on(spdlog::level::trace);
  }
}

bool enabled(Level level, std::string_view target) {
  Logger& log = logger();
  std::lock_guard lock(log.mutex);
  return log.filter && log.filter->allows(level, target);
}

void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields) {
  Logger& log = logger();
  std::shared_ptr<spdlog::logger> out;
  bool colour = false;
  {
    std::lock_guard lock(log.mutex);
    if (!log.filter || !log.filter->allows(level, target)) return;
    // The copied pointer keeps the logger alive after the lock is released.
    out = log.out;
    colour = log.colour;
  }
  // Written at spdlog's info level whatever the event's level, since the filter has already
  // decided and the real level is in the text.
  out->info(format_line(std::chrono::system_clock::now(), level, target, message, fields, colour));
}

void flush() {
  Logger& log = logger();
  std::lock_guard lock(log.mutex);
  if (log.out) log.out->flush();
}

}  // namespace tarvane::log
