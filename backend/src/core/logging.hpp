#pragma once
// Line logging to standard output with a per-target level filter taken from
// TARVANE_LOG. Each event is one line: UTC time, level, target, message and
// name=value fields.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvane::log {

enum class Level { off = 0, error = 1, warn = 2, info = 3, debug = 4, trace = 5 };

struct Field {
  std::string_view name;
  std::string value;
};

// Targets of the program's own modules start with this one.
inline constexpr std::string_view app_target = "tarvane_admin_lib";
inline constexpr std::string_view default_filter = "info,tarvane_admin_lib=debug";

class Filter {
 public:
  // Every piece must parse, or there is no filter at all.
  static std::optional<Filter> parse_strict(std::string_view directives);
  // Pieces that do not parse are reported on standard error and skipped.
  static Filter parse_lenient(std::string_view directives);
  // The filter the program uses: from TARVANE_LOG when it is set and parses,
  // the default otherwise; an empty value lets nothing through.
  static Filter from_environment();

  bool allows(Level level, std::string_view target) const;

 private:
  struct Directive {
    std::string target;  // empty: every target
    Level level;
  };
  static std::optional<Directive> parse_directive(std::string_view piece, std::string& reason);
  std::vector<Directive> directives_;
};

std::string format_line(std::chrono::system_clock::time_point when, Level level, std::string_view target,
                        std::string_view message, const std::vector<Field>& fields, bool colour);

// Colours are on unless NO_COLOR holds a non-empty value.
bool colours_from_environment();

// Installs the process's logger; later calls replace the filter (tests use this).
void install(Filter filter, bool colour);
bool enabled(Level level, std::string_view target);
void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields = {});
void flush();

inline void error(std::string_view target, std::string_view message, std::vector<Field> fields = {}) {
  event(Level::error, target, message, std::move(fields));
}
inline void warn(std::string_view target, std::string_view message, std::vector<Field> fields = {}) {
  event(Level::warn, target, message, std::move(fields));
}
inline void info(std::string_view target, std::string_view message, std::vector<Field> fields = {}) {
  event(Level::info, target, message, std::move(fields));
}
inline void debug(std::string_view target, std::string_view message, std::vector<Field> fields = {}) {
  event(Level::debug, target, message, std::move(fields));
}

}  // namespace tarvane::log
