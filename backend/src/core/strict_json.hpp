#pragma once
// The one reader of server records. A reply is parsed into a tree that
// remembers where each value ended, then read into a C++ record declared as a
// table of fields:
//
//   struct RawThing {
//     std::string id;                      // required: a missing key fails
//     std::optional<std::string> name;     // required key, null allowed
//     std::uint32_t count = 1;             // optional key: absent keeps 1
//     static const strict::Record<RawThing>& record() {
//       static const strict::Record<RawThing> r{"RawThing", {
//           strict::field("id", &RawThing::id),
//           strict::field("name", &RawThing::name),
//           strict::optional_field("count", &RawThing::count),
//       }};
//       return r;
//     }
//   };
//   auto thing = strict::read<RawThing>(body);
//
// Rules: keys that no field lists are skipped; a listed key given twice
// fails; null is accepted only by std::optional members; integers must be
// written as whole numbers (not 1.0 or 1e3) and fit the member's type; a
// record may also be written as an array of its values in field order; only
// white space may follow the document.

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/app_error.hpp"
#include "core/json.hpp"

namespace tarvane::strict {

struct Error {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  // "{message} at line {line} column {column}"
  std::string text() const;
  AppError as_processing_error() const;
  AppError as_unexpected_response() const;
};

struct Member;

// A parsed JSON value and the byte offset just after it in the input.
struct Value {
  enum class Kind { null, boolean, negative_integer, unsigned_integer, floating, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::int64_t negative_integer = 0;
  std::uint64_t unsigned_integer = 0;
  double floating = 0;
  // A string's value, or a floating-point number as written.
  std::string text;
  std::vector<Value> items;
  std::vector<Member> members;
  std::size_t end = 0;
};

struct Member {
  std::string key;
  Value value;
};

// How a value is named in a type error: its kind alone ("null", "string",
// "integer", "map"...). The value never appears: a reply's strings may be
// tokens or session ids, and any value may be long.
std::string describe(const Value& value);

// The input a tree came from, to turn offsets into lines and columns.
class Document {
 public:
  explicit Document(std::string_view input) : input_(input) {}
  Error error_at(std::size_t offset, std::string message) const;
  Error error_at(const Value& value, std::string message) const { return error_at(value.end, std::move(message)); }
  Error invalid_type(const Value& value, std::string_view expected) const;

 private:
  std::string_view input_;
};

// Parses a whole document; only white space may follow the value.
std::expected<Value, Error> parse(std::string_view input);

template <class T>
using Outcome = std::expected<T, Error>;

template <class T>
class Record;

template <class T>
concept HasRecord = requires {
  { T::record() } -> std::same_as<const Record<T>&>;
};

// How a value of type U is read. Specialised below for the types records use.
template <class U>
struct ValueReader;

template <>
struct ValueReader<bool> {
  static Outcome<bool> read(const Value& value, const Document& doc);
};

template <>
struct ValueReader<std::string> {
  static Outcome<std::string> read(const Value& value, const Document& doc);
};

template <>
struct ValueReader<double> {
  static Outcome<double> read(const Value& value, const Document& doc);
};

// Whole numbers within the range of the type.
template <std::integral U>
requires(!std::same_as<U, bool>) struct ValueReader<U> {
  static Outcome<U> read(const Value& value, const Document& doc) {
    constexpr std::string_view name = std::is_signed_v<U> ? (sizeof(U) == 8   ? "i64"
                                                             : sizeof(U) == 4 ? "i32"
                                                             : sizeof(U) == 2 ? "i16"
                                                                              : "i8")
                                                          : (sizeof(U) == 8   ? "u64"
                                                             : sizeof(U) == 4 ? "u32"
                                                             : sizeof(U) == 2 ? "u16"
                                                                              : "u8");
    if (value.kind == Value::Kind::unsigned_integer) {
      if (value.unsigned_integer <= static_cast<std::uint64_t>(std::numeric_limits<U>::max())) {
        return static_cast<U>(value.unsigned_integer);
      }
    } else if (value.kind == Value::Kind::negative_integer) {
      if constexpr (std::is_signed_v<U>) {
        if (value.negative_integer >= static_cast<std::int64_t>(std::numeric_limits<U>::min())) {
          return static_cast<U>(value.negative_integer);
        }
      }
    } else {
      return std::unexpected(doc.invalid_type(value, name));
    }
    return std::unexpected(
        doc.error_at(value, "invalid value: " + describe(value) + ", expected " + std::string(name)));
  }
};

template <class U>
struct ValueReader<std::optional<U>> {
  static Outcome<std::optional<U>> read(const Value& value, const Document& doc) {
    if (value.kind == Value::Kind::null) return std::nullopt;
    auto inner = ValueReader<U>::read(value, doc);
    if (!inner) return std::unexpected(std::move(inner.error()));
    return std::optional<U>(std::move(*inner));
  }
};

template <class U>
struct ValueReader<std::vector<U>> {
  static Outcome<std::vector<U>> read(const Value& value, const Document& doc) {
    if (value.kind != Value::Kind::array) return std::unexpected(doc.invalid_type(value, "a sequence"));
    std::vector<U> out;
    out.reserve(value.items.size());
    for (const Value& item : value.items) {
      auto element = ValueReader<U>::read(item, doc);
      if (!element) return std::unexpected(std::move(element.error()));
      out.push_back(std::move(*element));
    }
    return out;
  }
};

template <HasRecord U>
struct ValueReader<U> {
  static Outcome<U> read(const Value& value, const Document& doc) { return U::record().read(value, doc); }
};

// One line of a record's table: the key and how its value lands in T.
template <class T>
struct Field {
  std::string_view key;
  bool required;
  std::function<std::expected<void, Error>(T&, const Value&, const Document&)> assign;
};

namespace detail {

template <class T, class U, class Read>
Field<T> make_field(std::string_view key, bool required, U T::*member, Read read) {
  return Field<T>{key, required,
                  [member, read](T& record, const Value& value, const Document& doc) -> std::expected<void, Error> {
                    auto result = read(value, doc);
                    if (!result) return std::unexpected(std::move(result.error()));
                    record.*member = std::move(*result);
                    return {};
                  }};
}

template <class U, class Custom>
auto custom_reader(Custom custom) {
  return [custom](const Value& value, const Document& doc) -> Outcome<U> {
    auto result = custom(value);
    if (!result) return std::unexpected(doc.error_at(value, std::move(result.error())));
    return std::move(*result);
  };
}

}  // namespace detail

// A key that must be present.
template <class T, class U>
Field<T> field(std::string_view key, U T::*member) {
  return detail::make_field(key, true, member, &ValueReader<U>::read);
}

// A key that may be absent; the member then keeps its initial value.
template <class T, class U>
Field<T> optional_field(std::string_view key, U T::*member) {
  return detail::make_field(key, false, member, &ValueReader<U>::read);
}

// The same two with a reader of their own: `read(const Value&)` gives the
// member's value or a message (the position is added here).
template <class T, class U, class Read>
Field<T> field(std::string_view key, U T::*member, Read read) {
  return detail::make_field(key, true, member, detail::custom_reader<U>(read));
}

template <class T, class U, class Read>
Field<T> optional_field(std::string_view key, U T::*member, Read read) {
  return detail::make_field(key, false, member, detail::custom_reader<U>(read));
}

template <class T>
class Record {
 public:
  Record(std::string_view name, std::initializer_list<Field<T>> fields) : name_(name), fields_(fields) {}

  Outcome<T> read(const Value& value, const Document& doc) const {
    if (value.kind == Value::Kind::object) return read_object(value, doc);
    if (value.kind == Value::Kind::array) return read_array(value, doc);
    return std::unexpected(doc.invalid_type(value, expectation()));
  }

  std::size_t field_count() const { return fields_.size(); }

  // The fields from `items` in order, as a tagged union's positional form
  // holds them after its tag: an element of the wrong type is reported
  // first, then too few elements (naming `expectation`), then too many.
  Outcome<T> read_sequence(std::span<const Value> items, const Value& at, const Document& doc,
                           std::string_view expectation) const {
    T record{};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i >= items.size()) {
        return std::unexpected(doc.error_at(at, "invalid length " + std::to_string(items.size()) + ", expected " +
                                                    std::string(expectation) + " with " +
                                                    std::to_string(fields_.size()) + " elements"));
      }
      if (auto assigned = fields_[i].assign(record, items[i], doc); !assigned) {
        return std::unexpected(std::move(assigned.error()));
      }
    }
    if (items.size() > fields_.size()) {
      return std::unexpected(doc.error_at(at, "invalid length " + std::to_string(items.size()) + ", expected " +
                                                  std::to_string(fields_.size()) + " elements in sequence"));
    }
    return record;
  }

 private:
  std::string expectation() const { return "struct " + std::string(name_); }

  Outcome<T> read_object(const Value& value, const Document& doc) const {
    T record{};
    std::vector<bool> seen(fields_.size(), false);
    for (const Member& member : value.members) {
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].key != member.key) continue;
        if (seen[i]) return std::unexpected(doc.error_at(member.value, "duplicate field `" + member.key + "`"));
        seen[i] = true;
        if (auto assigned = fields_[i].assign(record, member.value, doc); !assigned) {
          return std::unexpected(std::move(assigned.error()));
        }
        break;
      }
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!seen[i] && fields_[i].required) {
        return std::unexpected(doc.error_at(value, "missing field `" + std::string(fields_[i].key) + "`"));
      }
    }
    return record;
  }

  Outcome<T> read_array(const Value& value, const Document& doc) const {
    const auto length_error = [&] {
      return doc.error_at(value, "invalid length " + std::to_string(value.items.size()) + ", expected " +
                                     expectation() + " with " + std::to_string(fields_.size()) + " elements");
    };
    if (value.items.size() > fields_.size()) return std::unexpected(length_error());
    T record{};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i >= value.items.size()) {
        if (fields_[i].required) return std::unexpected(length_error());
        continue;
      }
      if (auto assigned = fields_[i].assign(record, value.items[i], doc); !assigned) {
        return std::unexpected(std::move(assigned.error()));
      }
    }
    return record;
  }

  std::string_view name_;
  std::vector<Field<T>> fields_;
};

// Reads a whole document as a U (a record, a list of records, a scalar).
template <class U>
Outcome<U> read(std::string_view input) {
  auto tree = parse(input);
  if (!tree) return std::unexpected(std::move(tree.error()));
  return ValueReader<U>::read(*tree, Document(input));
}

// "unknown variant `{found}`, expected ..." naming the accepted tags: "`a`",
// "`a` or `b`", or "one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view found, std::span<const std::string_view> expected);

// A union of records told apart by a tag. Its object form holds the tag
// under `tag_key`, wherever the member stands, beside the alternative's
// fields; its positional form is an array of the tag and then the
// alternative's fields in order. Each alternative is a record type V that
// T is built from:
//
//   struct Step {
//     std::variant<Add, Remove> change;
//     static const strict::TaggedUnion<Step>& tagged_union() {
//       static const strict::TaggedUnion<Step> u{"Step", "kind", {
//           strict::alternative<Step, Add>("add", "Add"),
//           strict::alternative<Step, Remove>("remove", "Remove"),
//       }};
//       return u;
//     }
//   };
template <class T>
class TaggedUnion {
 public:
  struct Alternative {
    std::string_view tag;
    // The alternative's own name, for the positional form's length errors.
    std::string_view name;
    std::function<Outcome<T>(const Value&, const Document&)> read_object;
    std::function<Outcome<T>(std::span<const Value>, const Value&, const Document&, std::string_view)> read_sequence;
  };

  TaggedUnion(std::string_view name, std::string_view tag_key, std::initializer_list<Alternative> alternatives)
      : name_(name), tag_key_(tag_key), alternatives_(alternatives) {
    for (const Alternative& alternative : alternatives_) tags_.push_back(alternative.tag);
  }

  Outcome<T> read(const Value& value, const Document& doc) const {
    if (value.kind == Value::Kind::object) return read_object(value, doc);
    if (value.kind == Value::Kind::array) return read_array(value, doc);
    return std::unexpected(doc.invalid_type(value, "internally tagged enum " + std::string(name_)));
  }

 private:
  // The tag is judged where it stands, before a repeated tag is looked for.
  Outcome<const Alternative*> alternative_of(const Value& tag, const Document& doc) const {
    if (tag.kind != Value::Kind::string) return std::unexpected(doc.invalid_type(tag, "variant identifier"));
    for (const Alternative& alternative : alternatives_) {
      if (alternative.tag == tag.text) return &alternative;
    }
    return std::unexpected(doc.error_at(tag, unknown_variant(tag.text, tags_)));
  }

  Outcome<T> read_object(const Value& value, const Document& doc) const {
    const Alternative* chosen = nullptr;
    for (const Member& member : value.members) {
      if (member.key != tag_key_) continue;
      if (chosen != nullptr) return std::unexpected(doc.error_at(member.value, "duplicate field `" + member.key + "`"));
      auto alternative = alternative_of(member.value, doc);
      if (!alternative) return std::unexpected(std::move(alternative.error()));
      chosen = *alternative;
    }
    if (chosen == nullptr) return std::unexpected(doc.error_at(value, "missing field `" + std::string(tag_key_) + "`"));
    return chosen->read_object(value, doc);
  }

  Outcome<T> read_array(const Value& value, const Document& doc) const {
    if (value.items.empty()) {
      return std::unexpected(doc.error_at(value, "missing field `" + std::string(tag_key_) + "`"));
    }
    auto alternative = alternative_of(value.items.front(), doc);
    if (!alternative) return std::unexpected(std::move(alternative.error()));
    const std::string expectation = "struct variant " + std::string(name_) + "::" + std::string((*alternative)->name);
    return (*alternative)->read_sequence(std::span(value.items).subspan(1), value, doc, expectation);
  }

  std::string_view name_;
  std::string_view tag_key_;
  std::vector<Alternative> alternatives_;
  std::vector<std::string_view> tags_;
};

// An alternative of T read as the record V; T is built from the V read.
template <class T, HasRecord V>
typename TaggedUnion<T>::Alternative alternative(std::string_view tag, std::string_view name) {
  return typename TaggedUnion<T>::Alternative{tag, name,
                                              [](const Value& value, const Document& doc) -> Outcome<T> {
                                                auto read = V::record().read(value, doc);
                                                if (!read) return std::unexpected(std::move(read.error()));
                                                return T{std::move(*read)};
                                              },
                                              [](std::span<const Value> items, const Value& at, const Document& doc,
                                                 std::string_view expectation) -> Outcome<T> {
                                                auto read = V::record().read_sequence(items, at, doc, expectation);
                                                if (!read) return std::unexpected(std::move(read.error()));
                                                return T{std::move(*read)};
                                              }};
}

template <class T>
concept HasTaggedUnion = requires {
  { T::tagged_union() } -> std::same_as<const TaggedUnion<T>&>;
};

template <HasTaggedUnion U>
struct ValueReader<U> {
  static Outcome<U> read(const Value& value, const Document& doc) { return U::tagged_union().read(value, doc); }
};

// A value already parsed elsewhere (a command's argument) as a tree of this
// reader. It holds no positions: errors read from it carry only a message.
// Nesting deeper than a text may have is refused ("recursion limit exceeded").
std::expected<Value, std::string> tree_of(const Json& json);

// Reads an already parsed value as a U; the refusal is the reader's message
// alone, as there is no text to place it in.
template <class U>
std::expected<U, std::string> read_parsed(const Json& json) {
  auto tree = tree_of(json);
  if (!tree) return std::unexpected(std::move(tree.error()));
  auto read = ValueReader<U>::read(*tree, Document({}));
  if (!read) return std::unexpected(std::move(read.error().message));
  return std::move(*read);
}

}  // namespace tarvane::strict
