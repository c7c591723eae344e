/*
 * Wraps the updater's methods as operations the page can call. A shared template pairs each piece
 * of work with descriptions of its arguments, and hands the values read to the work in the order
 * the descriptions are listed. Each operation holds a share of the updater, so it stays alive
 * while a table entry or a running task still needs it.
 */
#include "shell/updater_plugin.hpp"

#include "core/arguments.hpp"
#include "core/task_runtime.hpp"

namespace tarvane::updater {
namespace {

void reply_with(const ReplyFn& reply, Result<Json> outcome) {
  if (outcome) {
    reply(true, std::move(*outcome));
  } else {
    reply(false, command_error_to_json(outcome.error().to_command_error()));
  }
}

// Reads the arguments on the calling thread, then runs `work` with them on
// the command pool; a refused argument is answered with its plain text.
template <class Work, class... Kinds>
UpdaterOperation operation(std::string_view name, Work work, Kinds... kinds) {
  // The work and the argument kinds are captured by value because the operation is stored and
  // called many times after this function has returned.
  return [name, work, kinds...](const Json& args, std::shared_ptr<ChannelSink> channels, ReplyFn reply) {
    const ArgumentReader reader(args, name, std::move(channels));
    auto values = std::make_tuple(kinds.read(reader)...);
    std::optional<Refusal> refusal;
    // Keeps the first refusal in argument order, so with two bad arguments the page hears about
    // the earlier one.
    const auto note = [&](const auto& value) {
      if (!value && !refusal) refusal = value.error();
    };
    std::apply([&](const auto&... value) { (note(value), ...); }, values);
    if (refusal) {
      reply(false, Json(refusal->text));
      return;
    }
    // The values and the reply move into the task, as the caller's arguments may be gone by the
    // time it runs. Dereferencing each value there needs no check, because a refusal has already
    // returned above.
    command_pool().spawn([work, values = std::move(values), reply = std::move(reply)]() {
      std::apply([&](const auto&... value) { reply_with(reply, work(*value...)); }, values);
    });
  };
}

}  // namespace

std::vector<std::pair<std::string, UpdaterOperation>> updater_operations(std::shared_ptr<Updater> updater) {
  return {
      {"updater|check", operation("plugin:updater|check", [updater]() { return updater->check(); })},
      {"updater|download", operation(
                               "plugin:updater|download",
                               [updater](const Channel& events, std::int64_t rid) -> Result<Json> {
                                 auto package = updater->download(static_cast<std::uint64_t>(rid), events);
                                 if (!package) return fail(package);
                                 return Json(*package);
                               },
                               arg::Progress{"onEvent"}, arg::Integer{"rid"})},
      {"updater|install", operation(
                              "plugin:updater|install",
                              [updater](std::int64_t update_rid, std::int64_t bytes_rid) -> Result<Json> {
                                // There are two layers of result: the outer one fails when the
                                // blocking run itself fails, the inner one when the installation
                                // does. Both reach the page as an error, and success is a null
                                // value.
                                auto installed = run_blocking([&] {
                                  return updater->install(static_cast<std::uint64_t>(update_rid),
                                                          static_cast<std::uint64_t>(bytes_rid));
                                });
                                if (!installed) return fail(installed);
                                if (!*installed) return fail(installed->error());
                                return Json(nullptr);
                              },
                              arg::Integer{"updateRid"}, arg::Integer{"bytesRid"})},
  };
}

}  // namespace tarvane::updater
