#pragma once
// Reading a command's arguments from its JSON object. Each kind of argument
// is a small type naming its key; a refused argument becomes the plain text
// the interface shows unchanged. A checked kind adds a rule of the command on
// the value read, whose failure is the command's coded error.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/app_error.hpp"
#include "core/channel.hpp"
#include "core/json.hpp"

namespace tarvane {

struct Refusal {
  std::string text;
};

class ArgumentReader {
 public:
  ArgumentReader(const Json& object, std::string_view command, std::shared_ptr<ChannelSink> channels)
      : object_(object), command_(command), channels_(std::move(channels)) {}

  // The value under `key`, or the missing-key refusal; `optional` keys read
  // as null when absent.
  std::expected<const Json*, Refusal> lookup(std::string_view key, bool optional) const;
  Refusal refuse(std::string_view key, std::string_view reason) const;
  const std::shared_ptr<ChannelSink>& channels() const { return channels_; }

 private:
  const Json& object_;
  std::string_view command_;
  std::shared_ptr<ChannelSink> channels_;
};

// How a JSON value that came is named in a refusal ("string \"x\"", "null").
std::string describe_json(const Json& value);

namespace arg {

struct Text {
  std::string_view key;
  using type = std::string;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

struct OptionalText {
  std::string_view key;
  using type = std::optional<std::string>;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

struct Boolean {
  std::string_view key;
  using type = bool;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

// A whole number from 0 to 4294967295.
struct Count {
  std::string_view key;
  using type = std::uint32_t;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

// A whole number in the signed 64-bit range.
struct Integer {
  std::string_view key;
  using type = std::int64_t;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

struct TextList {
  std::string_view key;
  using type = std::vector<std::string>;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

// "__CHANNEL__:<id>", bound to the calling web view.
struct Progress {
  std::string_view key;
  using type = Channel;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const;
};

// A record read by its own definition: T::from_json gives the record or the
// reason it was refused.
template <class T>
struct Record {
  std::string_view key;
  using type = T;
  std::expected<type, Refusal> read(const ArgumentReader& reader) const {
    auto value = reader.lookup(key, false);
    if (!value) return std::unexpected(value.error());
    auto record = T::from_json(**value);
    if (!record) return std::unexpected(reader.refuse(key, record.error()));
    return std::move(*record);
  }
};

// What `kind` reads from the object, before any check of the command.
template <class Kind>
using read_type =
    typename decltype(std::declval<const Kind&>().read(std::declval<const ArgumentReader&>()))::value_type;

// Reads `kinds` in order; the first refused key ends the reading, and later
// keys are not looked at.
template <class... Kinds>
std::expected<std::tuple<read_type<Kinds>...>, Refusal> read_each(const ArgumentReader& reader, const Kinds&... kinds) {
  std::optional<Refusal> refusal;
  std::tuple<std::optional<read_type<Kinds>>...> values;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (([&](const auto& kind, auto& slot) {
       if (refusal) return;
       auto value = kind.read(reader);
       if (value)
         slot = std::move(*value);
       else
         refusal = std::move(value.error());
     }(kinds, std::get<I>(values))),
     ...);
  }
  (std::index_sequence_for<Kinds...>{});
  if (refusal) return std::unexpected(std::move(*refusal));
  return std::apply([](auto&... value) { return std::tuple<read_type<Kinds>...>(std::move(*value)...); }, values);
}

// Keys read by `kinds` that must then pass a rule of the command, `check`:
// given their values, it answers the value the body takes or the command's
// coded error (a blank id, a name the server would refuse). Several keys
// share one check where the rule looks at them together.
template <class Check, class... Kinds>
struct Checked {
  Checked(Check check, Kinds... kinds) : check(std::move(check)), kinds(std::move(kinds)...) {}

  Check check;
  std::tuple<Kinds...> kinds;

  using type = typename std::invoke_result_t<const Check&, const typename Kinds::type&...>::value_type;

  std::expected<std::tuple<typename Kinds::type...>, Refusal> read(const ArgumentReader& reader) const {
    return std::apply([&](const Kinds&... kind) { return read_each(reader, kind...); }, kinds);
  }
  Result<type> checked(const std::tuple<typename Kinds::type...>& values) const { return std::apply(check, values); }
};

// Runs the checks of `kinds` on the values read, in key order; the first
// that fails ends the checking. A key without a check passes as it was read.
template <class... Kinds>
Result<std::tuple<typename Kinds::type...>> check_each(std::tuple<read_type<Kinds>...> read, const Kinds&... kinds) {
  std::optional<AppError> failure;
  std::tuple<std::optional<typename Kinds::type>...> values;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (([&](const auto& kind, auto& value, auto& slot) {
       if (failure) return;
       if constexpr (requires { kind.checked(value); }) {
         auto passed = kind.checked(value);
         if (passed)
           slot = std::move(*passed);
         else
           failure = std::move(passed.error());
       } else {
         slot = std::move(value);
       }
     }(kinds, std::get<I>(read), std::get<I>(values))),
     ...);
  }
  (std::index_sequence_for<Kinds...>{});
  if (failure) return fail(std::move(*failure));
  return std::apply([](auto&... value) { return std::tuple<typename Kinds::type...>(std::move(*value)...); }, values);
}

}  // namespace arg
}  // namespace tarvane
