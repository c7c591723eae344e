/*
 * Finds a command by name, runs it as a task on the command pool and turns its outcome into one
 * reply. dispatch only looks up and spawns; run does the work on the pool's thread and maps
 * values, errors and refusals to the reply. The error writers here give the same three values in
 * two key orders. The shared state must be registered before a command can succeed.
 */
#include "app/commands.hpp"

#include "core/logging.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {

Json command_error_to_json(const CommandError& error) {
  // The shell's object values keep their keys sorted: code, detail, message.
  Json object = Json::object();
  object["code"] = error.code;
  object["detail"] = error.detail ? Json(*error.detail) : Json(nullptr);
  object["message"] = error.message;
  return object;
}

Json command_error_object(const CommandError& error) {
  Json object = Json::object();
  object["code"] = error.code;
  object["message"] = error.message;
  object["detail"] = error.detail ? Json(*error.detail) : Json(nullptr);
  return object;
}

std::string command_error_text(const CommandError& error) { return command_error_object(error).dump(); }

void write_command_error_field(Json& object, std::string_view key, const std::optional<CommandError>& error) {
  object[std::string(key)] = error ? command_error_object(*error) : Json(nullptr);
}

const CommandTable::Handler* CommandTable::find(std::string_view name) const {
  // The map's transparent comparison lets a string_view be looked up without building a string.
  auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

void Dispatcher::register_state(std::shared_ptr<AppState> state) {
  std::lock_guard lock(state_mutex_);
  state_ = std::move(state);
}

std::shared_ptr<AppState> Dispatcher::state() const {
  std::lock_guard lock(state_mutex_);
  return state_;
}

bool Dispatcher::dispatch(Invocation& invocation) {
  const CommandTable::Handler* handler = table_.find(invocation.command);
  if (handler == nullptr) return false;
  // The task keeps this and a pointer into table_, so the dispatcher must outlive the tasks it
  // starts. The invocation is moved only after the name was found, which leaves an unknown call
  // whole for the caller.
  command_pool().spawn(
      [this, handler, invocation = std::move(invocation)]() mutable { run(*handler, std::move(invocation)); });
  return true;
}

void Dispatcher::run(const CommandTable::Handler& handler, Invocation invocation) const {
  auto reply_with = [&](const AppError& error) {
    invocation.reply(false, command_error_to_json(error.to_command_error()));
  };
  // This copy of the pointer keeps the state alive until the command ends, even if another one is
  // registered meanwhile.
  std::shared_ptr<AppState> state = this->state();
  if (!state) {
    reply_with(AppError::internal("state not managed for command " + invocation.command));
    return;
  }
  Outcome outcome;
  try {
    ArgumentReader reader(invocation.args, invocation.command, invocation.channels);
    outcome = handler(*state, reader);
  } catch (...) {
    // A command that ends abnormally still answers; the database lock it may
    // have held is marked by its guard.
    const std::string text = current_exception_text(std::current_exception());
    log::error("tarvane_admin_lib::commands", "parancs váratlanul leállt",
               {{"command", invocation.command}, {"error", text}});
    outcome = AppError::internal(text);
  }
  if (auto* value = std::get_if<Json>(&outcome)) {
    invocation.reply(true, std::move(*value));
  } else if (auto* error = std::get_if<AppError>(&outcome)) {
    reply_with(*error);
  } else {
    // A refusal is rejected with its bare text, not with the code, message and detail object an
    // AppError gives.
    invocation.reply(false, Json(std::get<Refusal>(outcome).text));
  }
}

std::string command_not_found_text(std::string_view name) { return "Command " + std::string(name) + " not found"; }

}  // namespace tarvane
