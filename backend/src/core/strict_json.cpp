/*
 * Turns JSON text into a tree of values with end offsets, and those offsets into the line and
 * column of an error. The SAX parser pulls characters through a counting iterator, whose shared
 * counter the tree builder reads at each event; finish then hands over the tree or the error. JSON
 * that is already parsed becomes the same kind of tree by a recursive walk, without offsets. The
 * scalar readers at the end of either path check a value's kind before taking it.
 */
#include "core/strict_json.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/json.hpp"
#include "core/json_depth.hpp"

namespace tarvane::strict {
namespace {

// Documents nested deeper than json_depth_limit are refused rather than
// risking the stack.
constexpr std::string_view recursion_limit = "recursion limit exceeded";

// What the parser expected next, as it names the tokens.
constexpr std::string_view expectations[] = {
    "true literal", "false literal", "null literal", "string literal", "number literal",        "'['", "'{'", "']'",
    "'}'",          "':'",           "','",          "end of input",   "'[', '{', or a literal"};

// The parser's own text without its "[json.exception...] parse error at
// line.., column..: " prefix and without the bytes it quotes from the input
// ("; last read: '...'"): a reply may hold a secret, or a character cut in
// half that would make the text invalid UTF-8.
std::string parser_message(std::string_view what) {
  // The position is cut off because error_at works out its own from the offset. A message such as
  // "... column 3: syntax error ..." then starts at "syntax error".
  if (auto at = what.find("column "); at != std::string_view::npos) {
    if (auto colon = what.find(": ", at); colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  const auto quoted = what.find("; last read: '");
  if (quoted == std::string_view::npos) return std::string(what);
  std::string message(what.substr(0, quoted));
  // The quoted bytes may hold anything, "; expected" included, so only a
  // closing expectation the parser itself writes is kept.
  constexpr std::string_view expected = "; expected ";
  if (const auto last = what.rfind(expected); last != std::string_view::npos && last > quoted) {
    const std::string_view named = what.substr(last + expected.size());
    if (std::ranges::find(expectations, named) != std::end(expectations)) message.append(what.substr(last));
  }
  return message;
}

// An input iterator that tells the parser's handler how far the lexer has
// read, so every value knows where it ended.
struct CountingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  const char* start = nullptr;
  // Points outside the iterator because the parser works on its own copies; a count kept inside
  // them would not reach the builder.
  std::size_t* consumed = nullptr;

  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    *consumed = static_cast<std::size_t>(at - start);
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.at == b.at; }
};

// The characters a JSON number can be written with. add_number uses this to tell whether the last
// character read still belongs to the number.
bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// Receives the parser's events and grows root_, while stack_ points at the containers still open,
// innermost last. An event that returns false stops the parse.
class TreeBuilder {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  // The counter is held by reference so that each event sees the current offset; it must outlive
  // the builder.
  TreeBuilder(std::string_view input, const std::size_t& consumed) : input_(input), consumed_(consumed) {}

  bool null() { return add(Value{}); }
  bool boolean(bool b) {
    Value v;
    v.kind = Value::Kind::boolean;
    v.boolean = b;
    return add(std::move(v));
  }
  bool number_integer(number_integer_t n) {
    Value v;
    // Written without a minus sign, a number goes to number_unsigned instead. A written -0 arrives
    // here as 0 and is stored as unsigned, so unsigned members accept it.
    if (n >= 0) {
      v.kind = Value::Kind::unsigned_integer;
      v.unsigned_integer = static_cast<std::uint64_t>(n);
    } else {
      v.kind = Value::Kind::negative_integer;
      v.negative_integer = n;
    }
    return add_number(std::move(v));
  }
  bool number_unsigned(number_unsigned_t n) {
    Value v;
    v.kind = Value::Kind::unsigned_integer;
    v.unsigned_integer = n;
    return add_number(std::move(v));
  }
  // Whole numbers too large for 64 bits also arrive here, as the parser falls back to a double;
  // the integer readers then refuse them by kind.
  bool number_float(number_float_t n, const string_t& written) {
    Value v;
    v.kind = Value::Kind::floating;
    v.floating = n;
    v.text = written;
    return add_number(std::move(v));
  }
  bool string(string_t& s) {
    Value v;
    v.kind = Value::Kind::string;
    v.text = std::move(s);
    return add(std::move(v));
  }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return open(Value::Kind::object); }
  bool key(string_t& k) {
    // Kept until the value arrives. For a nested object, open places the value and uses up this
    // key before the inner keys overwrite it.
    pending_key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value::Kind::array); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
    // `position` counts the characters read, the offending one included.
    if (done_) {
      error_ = Document(input_).error_at(position, "trailing characters");
    } else {
      error_ = Document(input_).error_at(position, parser_message(ex.what()));
    }
    return false;
  }

  std::expected<Value, Error> finish(bool parsed) {
    // A recorded error goes first, since parse_error stops the parse as well. A stop without one
    // comes from open refusing another level.
    if (error_) return std::unexpected(std::move(*error_));
    if (!parsed) return std::unexpected(Document(input_).error_at(consumed_, std::string(recursion_limit)));
    return std::move(root_);
  }

 private:
  bool add_number(Value v) {
    // The lexer reads one character past a number to see where it ends.
    std::size_t end = consumed_;
    // In "[12,3]" the counter is 4 when 12 is reported; the fourth character is a comma, so the
    // end becomes 3. When the input is just "12" no further character exists, the last one is a
    // digit and the end stays 2.
    if (end > 0 && end <= input_.size() && !is_number_char(input_[end - 1])) --end;
    v.end = end;
    return place(std::move(v));
  }
  bool add(Value v) {
    v.end = consumed_;
    return place(std::move(v));
  }
  bool place(Value v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      done_ = true;
      return true;
    }
    Value& parent = *stack_.back();
    if (parent.kind == Value::Kind::object) {
      parent.members.push_back(Member{std::move(pending_key_), std::move(v)});
    } else {
      parent.items.push_back(std::move(v));
    }
    return true;
  }
  Value* last_placed() {
    if (stack_.empty()) return &root_;
    Value& parent = *stack_.back();
    return parent.kind == Value::Kind::object ? &parent.members.back().value : &parent.items.back();
  }
  bool open(Value::Kind kind) {
    // Checked before the push, so exactly json_depth_limit nested containers are accepted and the
    // next one is refused.
    if (stack_.size() >= json_depth_limit) return false;
    Value v;
    v.kind = kind;
    const bool top = stack_.empty();
    place(std::move(v));
    // place marks any top value as complete, but a container that has just been opened is not;
    // close sets the flag again. Without this, an error inside the container would be reported as
    // trailing characters.
    if (top) done_ = false;
    // The pointers stay valid because only the innermost open container grows. A parent's vector
    // can reallocate only after the child has been closed and its pointer popped.
    stack_.push_back(last_placed());
    return true;
  }
  bool close() {
    // A container's end is known only now, just past its closing bracket, so errors about the
    // whole container, such as a missing field, point there.
    stack_.back()->end = consumed_;
    stack_.pop_back();
    if (stack_.empty()) done_ = true;
    return true;
  }

  std::string_view input_;
  const std::size_t& consumed_;
  Value root_;
  std::vector<Value*> stack_;
  std::string pending_key_;
  bool done_ = false;
  std::optional<Error> error_;
};

}  // namespace

std::string Error::text() const {
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// The position travels beside the message here, while as_unexpected_response writes it into the
// text.
AppError Error::as_processing_error() const { return AppError::processing(message, std::pair{line, column}); }

AppError Error::as_unexpected_response() const { return AppError::with_text(ErrorCode::unexpectedResponse, text()); }

std::string describe(const Value& value) {
  switch (value.kind) {
    case Value::Kind::null: return "null";
    case Value::Kind::boolean: return "boolean";
    case Value::Kind::negative_integer:
    case Value::Kind::unsigned_integer: return "integer";
    case Value::Kind::floating: return "floating point";
    case Value::Kind::string: return "string";
    case Value::Kind::array: return "sequence";
    case Value::Kind::object: return "map";
  }
  return "value";
}

Error Document::error_at(std::size_t offset, std::string message) const {
  if (offset > input_.size()) offset = input_.size();
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (input_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return Error{std::move(message), line, offset - line_start};
}

Error Document::invalid_type(const Value& value, std::string_view expected) const {
  return error_at(value, "invalid type: " + describe(value) + ", expected " + std::string(expected));
}

std::expected<Value, Error> parse(std::string_view input) {
  std::size_t consumed = 0;
  TreeBuilder builder(input, consumed);
  CountingIterator first{input.data(), input.data(), &consumed};
  CountingIterator last{input.data() + input.size(), input.data(), &consumed};
  // By default sax_parse also refuses anything but white space after the value, which is how
  // trailing text reaches parse_error.
  const bool parsed = nlohmann::json::sax_parse(first, last, &builder);
  return builder.finish(parsed);
}

Outcome<bool> ValueReader<bool>::read(const Value& value, const Document& doc) {
  if (value.kind != Value::Kind::boolean) return std::unexpected(doc.invalid_type(value, "a boolean"));
  return value.boolean;
}

Outcome<std::string> ValueReader<std::string>::read(const Value& value, const Document& doc) {
  if (value.kind != Value::Kind::string) return std::unexpected(doc.invalid_type(value, "a string"));
  return value.text;
}

// Whole numbers are accepted as well, so 3 reads as 3.0; beyond 2^53 the conversion may round.
Outcome<double> ValueReader<double>::read(const Value& value, const Document& doc) {
  switch (value.kind) {
    case Value::Kind::unsigned_integer: return static_cast<double>(value.unsigned_integer);
    case Value::Kind::negative_integer: return static_cast<double>(value.negative_integer);
    case Value::Kind::floating: return value.floating;
    default: return std::unexpected(doc.invalid_type(value, "f64"));
  }
}

std::string unknown_variant(std::string_view found, std::span<const std::string_view> expected) {
  std::string text = "unknown variant `" + std::string(found) + "`, expected ";
  const auto quoted = [](std::string_view tag) { return "`" + std::string(tag) + "`"; };
  if (expected.empty()) return text + "nothing";
  if (expected.size() == 1) return text + quoted(expected[0]);
  if (expected.size() == 2) return text + quoted(expected[0]) + " or " + quoted(expected[1]);
  text += "one of ";
  for (std::size_t i = 0; i < expected.size(); ++i) text += (i == 0 ? "" : ", ") + quoted(expected[i]);
  return text;
}

namespace {

// The tree of a value `depth` levels below the top; nothing deeper than the
// parser takes from a text, so the readers' recursion stays bounded.
std::expected<Value, std::string> tree_at(const Json& json, std::size_t depth) {
  Value value;
  switch (json.type()) {
    case Json::value_t::boolean:
      value.kind = Value::Kind::boolean;
      value.boolean = json.get<bool>();
      break;
    case Json::value_t::number_unsigned:
      value.kind = Value::Kind::unsigned_integer;
      value.unsigned_integer = json.get<std::uint64_t>();
      break;
    case Json::value_t::number_integer: {
      const auto number = json.get<std::int64_t>();
      // Json made from a signed C++ integer keeps even 5 as number_integer. Stored as unsigned, it
      // matches what the parser gives for a written 5, and unsigned members can read it.
      if (number >= 0) {
        value.kind = Value::Kind::unsigned_integer;
        value.unsigned_integer = static_cast<std::uint64_t>(number);
      } else {
        value.kind = Value::Kind::negative_integer;
        value.negative_integer = number;
      }
      break;
    }
    case Json::value_t::number_float:
      value.kind = Value::Kind::floating;
      value.floating = json.get<double>();
      // There is no source text to keep, so the serialised number takes its place.
      value.text = json.dump();
      break;
    case Json::value_t::string:
      value.kind = Value::Kind::string;
      value.text = json.get<std::string>();
      break;
    case Json::value_t::array:
      // The top container has depth 0, so the deepest one accepted has depth json_depth_limit - 1,
      // the same bound as in TreeBuilder::open.
      if (depth >= json_depth_limit) return std::unexpected(std::string(recursion_limit));
      value.kind = Value::Kind::array;
      value.items.reserve(json.size());
      for (const Json& item : json) {
        auto inner = tree_at(item, depth + 1);
        if (!inner) return inner;
        value.items.push_back(std::move(*inner));
      }
      break;
    case Json::value_t::object:
      if (depth >= json_depth_limit) return std::unexpected(std::string(recursion_limit));
      value.kind = Value::Kind::object;
      value.members.reserve(json.size());
      // A Json object holds a key only once, so the duplicate field checks of the readers cannot
      // fire on a tree built here.
      for (const auto& [key, member] : json.items()) {
        auto inner = tree_at(member, depth + 1);
        if (!inner) return inner;
        value.members.push_back(Member{key, std::move(*inner)});
      }
      break;
    // Null needs no work, as a new Value already has that kind.
    default: break;
  }
  return value;
}

}  // namespace

std::expected<Value, std::string> tree_of(const Json& json) { return tree_at(json, 0); }

}  // namespace tarvane::strict
