// The URL parser: one state machine over the input bytes, in the shape
// browsers use, so an address reads here as it reads in a browser's bar.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/url.hpp"
#include "core/url_chars.hpp"
#include "core/url_host.hpp"
#include "core/url_percent.hpp"
#include "core/url_scheme.hpp"

namespace tarvane {
namespace {

using url_detail::append_encoded;
using url_detail::ascii_lower;
using url_detail::EncodeSet;
using url_detail::is_ascii_alpha;
using url_detail::is_ascii_digit;
using Kind = UrlParseError::Kind;

// Lies outside the byte range 0 to 255 that at() returns, so no input byte is taken for the end.
constexpr int eof = -1;

// Only text is folded, so lower must already be in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_lower(text[i]) != lower[i]) {
      return false;
    }
  }
  return true;
}

// Escaped dots count as dots, so "%2E" cannot slip past path shortening as an ordinary segment.
bool is_single_dot(std::string_view segment) { return segment == "." || equals_ignoring_case(segment, "%2e"); }

bool is_double_dot(std::string_view segment) {
  return segment == ".." || equals_ignoring_case(segment, ".%2e") || equals_ignoring_case(segment, "%2e.") ||
         equals_ignoring_case(segment, "%2e%2e");
}

// With normalized set only "C:" matches; otherwise the older "C|" does too.
bool is_windows_drive_letter(std::string_view text, bool normalized) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || (!normalized && text[1] == '|'));
}

// The pair must end the text or be followed by a delimiter: "C:/x" matches, "C:x" does not.
bool starts_with_windows_drive_letter(std::string_view text) {
  if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2), false)) {
    return false;
  }
  if (text.size() == 2) {
    return true;
  }
  const char third = text[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

// Leading and trailing C0 controls and spaces go, and so do tabs and line
// breaks anywhere: addresses pasted from mail or documents carry them.
std::string clean_input(std::string_view input) {
  const auto is_edge = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!input.empty() && is_edge(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_edge(input.back())) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') {
      out.push_back(c);
    }
  }
  return out;
}

// Reads cleaned input one byte at a time, with state_ choosing the handler. run advances pointer_
// after each step, so a handler that only switches state steps back by one to let the next state
// see the same byte. buffer_ holds the token being collected and passes between states, so each
// handler must clear it or leave it on purpose. One Parser serves one run, since the result is
// moved out.
class Parser {
 public:
  // base is borrowed and may be null; it must stay alive until run returns.
  Parser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

  std::expected<Url, UrlParseError> run() {
    const auto size = static_cast<std::ptrdiff_t>(input_.size());
    while (true) {
      if (auto step = run_state(at(pointer_)); !step) {
        return std::unexpected(step.error());
      }
      // Tested after the step, so the end marker is handled too and can finish the last token. A
      // handler that steps back at the end brings the loop round once more, so the next state also
      // sees the end.
      if (pointer_ >= size) {
        return std::move(url_);
      }
      ++pointer_;
    }
  }

 private:
  enum class State {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
  };
  using Step = std::expected<void, UrlParseError>;

  std::string input_;
  const Url* base_;
  Url url_;
  State state_ = State::scheme_start;
  std::ptrdiff_t pointer_ = 0;
  std::string buffer_;
  // Follows url_.scheme through set_scheme; it widens the delimiters to include the backslash and
  // picks the host rules.
  bool special_ = false;
  bool at_sign_seen_ = false;
  // Inside an IPv6 literal a colon belongs to the address and does not start a port.
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;

  static std::unexpected<UrlParseError> fail(Kind kind) { return std::unexpected(UrlParseError{kind}); }

  int at(std::ptrdiff_t index) const {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(input_.size())) {
      return eof;
    }
    return static_cast<unsigned char>(input_[static_cast<std::size_t>(index)]);
  }

  std::string_view rest_from_pointer() const {
    const auto start = static_cast<std::size_t>(pointer_);
    return start < input_.size() ? std::string_view(input_).substr(start) : std::string_view{};
  }

  // Looks past the current byte, not at it. At the end of the input start exceeds the size, and
  // the test comes before substr, which would throw.
  bool remaining_starts_with(std::string_view prefix) const {
    const auto start = static_cast<std::size_t>(pointer_ + 1);
    return start <= input_.size() && std::string_view(input_).substr(start).starts_with(prefix);
  }

  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = url_detail::find_special_scheme(url_.scheme) != nullptr;
  }

  // std::get throws for an opaque path, so only the states of hierarchical URLs may call this.
  PathSegments& segments() { return std::get<PathSegments>(url_.path); }

  bool ends_authority(int c) const { return c == eof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\'); }

  // Creates the empty string that the query state appends to; entering that state in any other way
  // would dereference an unset optional.
  void start_query() {
    url_.query = std::string{};
    state_ = State::query;
  }

  void start_fragment() {
    url_.fragment = std::string{};
    state_ = State::fragment;
  }

  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  void shorten_path() {
    auto& path = segments();
    // ".." does not climb above a drive: with the single segment "C:" the path stays as it is.
    if (url_.scheme == "file" && path.size() == 1 && is_windows_drive_letter(path.front(), true)) {
      return;
    }
    if (!path.empty()) {
      path.pop_back();
    }
  }

  Step set_host_from_buffer() {
    // Schemes that are not special get the opaque host rules. On failure the buffer is kept, which
    // does no harm as the parse ends there.
    auto host = url_detail::parse_host(buffer_, !special_);
    if (!host) {
      return std::unexpected(host.error());
    }
    url_.host = std::move(*host);
    buffer_.clear();
    return {};
  }

  Step run_state(int c) {
    switch (state_) {
      case State::scheme_start:
        if (is_ascii_alpha(c)) {
          buffer_ += ascii_lower(c);
          state_ = State::scheme;
        } else {
          state_ = State::no_scheme;
          --pointer_;
        }
        return {};
      case State::scheme: return on_scheme(c);
      case State::no_scheme: return on_no_scheme(c);
      case State::special_relative_or_authority:
        if (c == '/' && remaining_starts_with("/")) {
          state_ = State::special_authority_ignore_slashes;
          ++pointer_;
        } else {
          state_ = State::relative;
          --pointer_;
        }
        return {};
      case State::path_or_authority:
        if (c == '/') {
          state_ = State::authority;
        } else {
          // on_scheme has already consumed the first slash, so the byte seen here begins the first
          // path segment.
          state_ = State::path;
          --pointer_;
        }
        return {};
      case State::relative: on_relative(c); return {};
      case State::relative_slash:
        if (special_ && (c == '/' || c == '\\')) {
          state_ = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          state_ = State::authority;
        } else {
          // A single slash keeps the base's host, port and credentials but starts from an empty
          // path; two slashes replace the authority.
          copy_authority_from_base();
          state_ = State::path;
          --pointer_;
        }
        return {};
      case State::special_authority_slashes:
        state_ = State::special_authority_ignore_slashes;
        if (c == '/' && remaining_starts_with("/")) {
          ++pointer_;
        } else {
          --pointer_;
        }
        return {};
      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state_ = State::authority;
          --pointer_;
        }
        return {};
      case State::authority: return on_authority(c);
      case State::host: return on_host(c);
      case State::port: return on_port(c);
      case State::file: on_file(c); return {};
      case State::file_slash: on_file_slash(c); return {};
      case State::file_host: return on_file_host(c);
      case State::path_start: on_path_start(c); return {};
      case State::path: on_path(c); return {};
      case State::opaque_path: on_opaque_path(c); return {};
      case State::query:
        if (c == '#') {
          start_fragment();
        } else if (c != eof) {
          append_encoded(static_cast<unsigned char>(c), special_ ? EncodeSet::special_query : EncodeSet::query,
                         *url_.query);
        }
        return {};
      case State::fragment:
        if (c != eof) {
          append_encoded(static_cast<unsigned char>(c), EncodeSet::fragment, *url_.fragment);
        }
        return {};
    }
    return {};
  }

  Step on_scheme(int c) {
    if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
      buffer_ += ascii_lower(c);
      return {};
    }
    if (c != ':') {
      // Not a scheme after all: read the whole input again as relative.
      buffer_.clear();
      state_ = State::no_scheme;
      // run adds one after this step, so -1 restarts at the first byte.
      pointer_ = -1;
      return {};
    }
    // exchange empties the buffer too, as the next states collect their own tokens in it.
    set_scheme(std::exchange(buffer_, {}));
    if (url_.scheme == "file") {
      state_ = State::file;
    } else if (special_ && base_ != nullptr && base_->scheme == url_.scheme) {
      state_ = State::special_relative_or_authority;
    } else if (special_) {
      state_ = State::special_authority_slashes;
    } else if (remaining_starts_with("/")) {
      state_ = State::path_or_authority;
      ++pointer_;
    } else {
      url_.path = OpaquePath{};
      state_ = State::opaque_path;
    }
    return {};
  }

  Step on_no_scheme(int c) {
    if (base_ == nullptr) {
      return fail(Kind::relative_without_base);
    }
    if (base_->has_opaque_path()) {
      // An opaque path has no segments to resolve against, so only a new fragment can be applied
      // to it.
      if (c != '#') {
        return fail(Kind::relative_with_opaque_base);
      }
      set_scheme(base_->scheme);
      url_.path = base_->path;
      url_.query = base_->query;
      start_fragment();
      return {};
    }
    state_ = base_->scheme == "file" ? State::file : State::relative;
    --pointer_;
    return {};
  }

  void on_relative(int c) {
    set_scheme(base_->scheme);
    if (c == '/' || (special_ && c == '\\')) {
      state_ = State::relative_slash;
      return;
    }
    // Everything but the fragment is inherited first, then cut back by what the input begins with.
    // Empty input keeps the path and query, "?" replaces the query, "#" keeps it, and other text
    // also drops the last path segment.
    copy_authority_from_base();
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != eof) {
      url_.query.reset();
      shorten_path();
      state_ = State::path;
      --pointer_;
    }
  }

  Step on_authority(int c) {
    if (c == '@') {
      if (at_sign_seen_) {
        // An earlier "@" turned out to be part of the credentials, so it is put back in escaped
        // form. In "a@b@host" only the last "@" separates the host.
        buffer_.insert(0, "%40");
      }
      at_sign_seen_ = true;
      for (const char b : buffer_) {
        // Only the first colon separates name and password; later ones are encoded into the
        // password.
        if (b == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        append_encoded(static_cast<unsigned char>(b), EncodeSet::userinfo,
                       password_token_seen_ ? url_.password : url_.username);
      }
      buffer_.clear();
    } else if (ends_authority(c)) {
      if (at_sign_seen_ && buffer_.empty()) {
        return fail(Kind::empty_host);
      }
      pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      state_ = State::host;
    } else {
      buffer_ += static_cast<char>(c);
    }
    return {};
  }

  Step on_host(int c) {
    if (c == ':' && !inside_brackets_) {
      // A port needs a host before it under any scheme, while an empty host without a port is
      // refused only for special schemes.
      if (buffer_.empty()) {
        return fail(Kind::empty_host);
      }
      state_ = State::port;
      return set_host_from_buffer();
    }
    if (ends_authority(c)) {
      --pointer_;
      if (special_ && buffer_.empty()) {
        return fail(Kind::empty_host);
      }
      state_ = State::path_start;
      return set_host_from_buffer();
    }
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    buffer_ += static_cast<char>(c);
    return {};
  }

  Step on_port(int c) {
    if (is_ascii_digit(c)) {
      buffer_ += static_cast<char>(c);
      return {};
    }
    if (!ends_authority(c)) {
      return fail(Kind::invalid_port);
    }
    if (!buffer_.empty()) {
      std::uint32_t value = 0;
      for (const char digit : buffer_) {
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        // Tested after each digit, so value is at most 65535 before the next step and cannot
        // overflow, while leading zeros remain harmless: "0080" is 80.
        if (value > std::numeric_limits<std::uint16_t>::max()) {
          return fail(Kind::invalid_port);
        }
      }
      const auto port = static_cast<std::uint16_t>(value);
      const auto* special = url_detail::find_special_scheme(url_.scheme);
      url_.port = (special != nullptr && special->default_port == port) ? std::nullopt : std::optional(port);
      buffer_.clear();
    }
    state_ = State::path_start;
    --pointer_;
    return {};
  }

  void on_file(int c) {
    set_scheme("file");
    url_.host = UrlHost{};
    if (c == '/' || c == '\\') {
      state_ = State::file_slash;
      return;
    }
    state_ = State::path;
    if (base_ == nullptr || base_->scheme != "file") {
      --pointer_;
      return;
    }
    url_.host = base_->host;
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != eof) {
      url_.query.reset();
      // A drive in the input replaces the whole base path; otherwise only the last segment goes.
      if (starts_with_windows_drive_letter(rest_from_pointer())) {
        url_.path = PathSegments{};
      } else {
        shorten_path();
      }
      --pointer_;
    }
  }

  void on_file_slash(int c) {
    if (c == '/' || c == '\\') {
      state_ = State::file_host;
      return;
    }
    if (base_ != nullptr && base_->scheme == "file") {
      url_.host = base_->host;
      const auto* base_path = std::get_if<PathSegments>(&base_->path);
      if (!starts_with_windows_drive_letter(rest_from_pointer()) && base_path != nullptr && !base_path->empty() &&
          is_windows_drive_letter(base_path->front(), true)) {
        segments().push_back(base_path->front());
      }
    }
    state_ = State::path;
    --pointer_;
  }

  Step on_file_host(int c) {
    if (c != eof && c != '/' && c != '\\' && c != '?' && c != '#') {
      buffer_ += static_cast<char>(c);
      return {};
    }
    // The delimiter belongs to the next state, whichever is chosen below.
    --pointer_;
    if (is_windows_drive_letter(buffer_, false)) {
      // "file://c:/" names a drive, not a host: the path state takes the buffer.
      state_ = State::path;
      return {};
    }
    state_ = State::path_start;
    if (buffer_.empty()) {
      url_.host = UrlHost{};
      return {};
    }
    if (auto step = set_host_from_buffer(); !step) {
      return step;
    }
    if (url_.host->text == "localhost") {
      url_.host = UrlHost{};
    }
    return {};
  }

  void on_path_start(int c) {
    if (special_) {
      state_ = State::path;
      if (c != '/' && c != '\\') --pointer_;
    } else if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != eof) {
      state_ = State::path;
      if (c != '/') --pointer_;
    }
  }

  void on_path(int c) {
    const bool slash = c == '/' || (special_ && c == '\\');
    if (c != eof && !slash && c != '?' && c != '#') {
      append_encoded(static_cast<unsigned char>(c), EncodeSet::path, buffer_);
      return;
    }
    // A delimiter or the end closes the segment in buffer_. Dot segments are resolved here, so
    // they are not stored.
    auto& path = segments();
    if (is_double_dot(buffer_)) {
      shorten_path();
      // Without a following slash the path must still end in one: "/a/b/.." shortens to ["a"],
      // then gains "" and reads "/a/". With a slash, the next segment adds its own entry.
      if (!slash) path.emplace_back();
    } else if (is_single_dot(buffer_)) {
      if (!slash) path.emplace_back();
    } else {
      // Only the first segment of a file path can be a drive, and "C|" is stored as "C:" so that
      // later drive checks recognise it.
      if (url_.scheme == "file" && path.empty() && is_windows_drive_letter(buffer_, false)) {
        buffer_[1] = ':';
      }
      path.push_back(buffer_);
    }
    buffer_.clear();
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    }
  }

  void on_opaque_path(int c) {
    auto& text = std::get<OpaquePath>(url_.path).text;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c == ' ') {
      // A space just before the query or fragment would be lost when the
      // serialised URL is read again.
      text += (remaining_starts_with("?") || remaining_starts_with("#")) ? "%20" : " ";
    } else if (c != eof) {
      append_encoded(static_cast<unsigned char>(c), EncodeSet::c0_control, text);
    }
  }
};

std::expected<Url, UrlParseError> parse_with(std::string_view input, const Url* base) {
  // Measured on the raw input, before cleaning makes a copy.
  if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(UrlParseError{Kind::too_long});
  }
  return Parser(clean_input(input), base).run();
}

}  // namespace

std::expected<Url, UrlParseError> parse_url(std::string_view input) { return parse_with(input, nullptr); }

std::expected<Url, UrlParseError> parse_url(std::string_view input, const Url& base) {
  return parse_with(input, &base);
}

}  // namespace tarvane
