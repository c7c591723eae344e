#pragma once
// The updater's operations as the shell offers them to the page:
// "updater|check", "updater|download" and "updater|install". Each takes the
// call's arguments and the calling web view's channels, works on the command
// pool and replies once: with its result, or with a CommandError object.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.hpp"
#include "core/channel.hpp"
#include "updater/updater.hpp"

namespace tarvane::updater {

using UpdaterOperation = std::function<void(const Json& args, std::shared_ptr<ChannelSink> channels, ReplyFn reply)>;

std::vector<std::pair<std::string, UpdaterOperation>> updater_operations(std::shared_ptr<Updater> updater);

}  // namespace tarvane::updater
