#pragma once
// The table of the program's commands and their dispatch. Each area adds its
// commands with the kinds of their arguments; the dispatcher matches the name
// exactly, and the task it starts reads the arguments, runs the body and
// answers the call once.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include "app/state.hpp"
#include "core/app_error.hpp"
#include "core/arguments.hpp"
#include "core/json.hpp"

namespace tarvane {

// How a call is answered: resolved with a value, or rejected with a value
// (a CommandError object or a plain text).
using ReplyFn = std::function<void(bool success, Json value)>;

struct Invocation {
  std::string command;
  Json args;
  ReplyFn reply;
  // The calling web view's channels, for progress arguments.
  std::shared_ptr<ChannelSink> channels;
};

Json command_error_to_json(const CommandError& error);
// {"code":…,"message":…,"detail":…} in that order; detail null when none.
Json command_error_object(const CommandError& error);
// The text form: command_error_object written without blanks.
std::string command_error_text(const CommandError& error);
// Writes `key` with the object of `error`, or null: a partial failure inside
// a result reads like a failed command's own error.
void write_command_error_field(Json& object, std::string_view key, const std::optional<CommandError>& error);

// A command's answer from the server call that ends it: `to_json` of the
// call's value, or the call's failure.
template <class T, class ToJson>
Result<Json> answer(Result<T> outcome, const ToJson& to_json) {
  if (!outcome) return fail(outcome);
  return to_json(*outcome);
}
// The answer of a call that gives back only its success: null.
inline Result<Json> answer(Status outcome) {
  if (!outcome) return fail(outcome.error());
  return Json(nullptr);
}

// The commands' answers before they become JSON replies.
using Outcome = std::variant<Json, AppError, Refusal>;

class CommandTable {
 public:
  using Handler = std::function<Outcome(AppState&, const ArgumentReader&)>;

  // Adds a command whose body takes the state and the arguments read by
  // `kinds`, in order, and returns its JSON result or an AppError. Every key
  // is read before any check runs, so a refused key is reported before a
  // failed check.
  template <class Body, class... Kinds>
  void add(std::string name, Body body, Kinds... kinds) {
    handlers_[std::move(name)] = [body = std::move(body), kinds...](AppState& state,
                                                                    const ArgumentReader& reader) -> Outcome {
      return run_checked(
          reader, [&](auto&&... values) { return body(state, std::forward<decltype(values)>(values)...); }, kinds...);
    };
  }

  // Adds a command that talks to the connected server. Once its arguments
  // are read and checked, the table takes one copy of the connection's
  // client (or answers notConnectedToServer) and hands the body that copy
  // and the arguments; the body sends every request on it, so a sign-out
  // while it runs does not stop it.
  template <class Body, class... Kinds>
  void add_server_command(std::string name, Body body, Kinds... kinds) {
    handlers_[std::move(name)] = [body = std::move(body), kinds...](AppState& state,
                                                                    const ArgumentReader& reader) -> Outcome {
      return run_checked(
          reader,
          [&](auto&&... values) -> Result<Json> {
            auto client = active_client(state);
            if (!client) return fail(client);
            return body(std::as_const(*client), std::forward<decltype(values)>(values)...);
          },
          kinds...);
    };
  }

  const Handler* find(std::string_view name) const;

 private:
  template <class Run, class... Kinds>
  static Outcome run_checked(const ArgumentReader& reader, const Run& run, const Kinds&... kinds) {
    auto read = arg::read_each(reader, kinds...);
    if (!read) return std::move(read.error());
    auto checked = arg::check_each(std::move(*read), kinds...);
    if (!checked) return std::move(checked.error());
    Result<Json> result = std::apply(run, std::move(*checked));
    if (!result) return std::move(result.error());
    return std::move(*result);
  }

  std::map<std::string, Handler, std::less<>> handlers_;
};

// Holds the command table and, once set-up has registered it, the shared state.
class Dispatcher {
 public:
  explicit Dispatcher(CommandTable table) : table_(std::move(table)) {}

  void register_state(std::shared_ptr<AppState> state);
  std::shared_ptr<AppState> state() const;

  // Takes the call when its name is a command: starts its task on the command
  // pool and returns at once. Returns false, leaving the call, otherwise.
  bool dispatch(Invocation& invocation);

  // Runs one call to its end on the calling thread (the task body).
  void run(const CommandTable::Handler& handler, Invocation invocation) const;

 private:
  CommandTable table_;
  mutable std::mutex state_mutex_;
  std::shared_ptr<AppState> state_;
};

// "Command {} not found"
std::string command_not_found_text(std::string_view name);

}  // namespace tarvane
