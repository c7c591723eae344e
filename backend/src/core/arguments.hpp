#pragma once
// Reading a command's arguments from its JSON object. Each kind of argument
// is a small type naming its key; a refused argument becomes the plain text
// the interface shows unchanged.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace arg
}  // namespace tarvane
