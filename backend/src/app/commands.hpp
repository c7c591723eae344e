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

// The commands' answers before they become JSON replies.
using Outcome = std::variant<Json, AppError, Refusal>;

class CommandTable {
 public:
  using Handler = std::function<Outcome(AppState&, const ArgumentReader&)>;

  // Adds a command whose body takes the state and the arguments read by
  // `kinds`, in order, and returns its JSON result or an AppError.
  template <class Body, class... Kinds>
  void add(std::string name, Body body, Kinds... kinds) {
    handlers_[std::move(name)] = [body = std::move(body), kinds...](AppState& state,
                                                                    const ArgumentReader& reader) -> Outcome {
      std::tuple<std::optional<typename Kinds::type>...> values;
      std::optional<Refusal> refusal;
      read_in_order(reader, refusal, values, std::index_sequence_for<Kinds...>{}, kinds...);
      if (refusal) return *refusal;
      Result<Json> result = std::apply([&](auto&... value) { return body(state, std::move(*value)...); }, values);
      if (!result) return std::move(result.error());
      return std::move(*result);
    };
  }

  const Handler* find(std::string_view name) const;

 private:
  template <class Tuple, std::size_t... I, class... Kinds>
  static void read_in_order(const ArgumentReader& reader, std::optional<Refusal>& refusal, Tuple& values,
                            std::index_sequence<I...>, const Kinds&... kinds) {
    // The first refused key ends the reading; later keys are not looked at.
    (([&] {
       if (refusal) return;
       auto value = kinds.read(reader);
       if (!value) {
         refusal = std::move(value.error());
         return;
       }
       std::get<I>(values) = std::move(*value);
     }()),
     ...);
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
