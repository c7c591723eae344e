#include "api/http_client.hpp"

#include <curl/curl.h>

#include <array>
#include <cstdlib>
#include <mutex>

#include "core/url.hpp"

namespace tarvane::api {
namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct ShareDeleter {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};
using ShareHandle = std::unique_ptr<CURLSH, ShareDeleter>;

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

Status global_init() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) return fail(AppError::network({"the HTTP library could not start", curl_easy_strerror(code)}));
  return {};
}

// What libcurl asks of a streamed body at a time: fewer, larger writes to
// the connection, one buffer per pooled handle whatever the body's size.
constexpr long streamed_upload_buffer_size = 512L * 1024;

bool has_control_character(std::string_view value) {
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

struct BodyTarget {
  CURL* curl;
  const HttpRequest& request;
  HttpReply& reply;
  bool received = false;  // any of the body, kept or handed over
};

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* target) {
  auto& body = *static_cast<BodyTarget*>(target);
  const std::string_view piece(data, size * count);
  body.received = body.received || !piece.empty();
  if (!body.request.on_body) {
    body.reply.body.append(piece);
    return piece.size();
  }
  long status = 0;
  curl_easy_getinfo(body.curl, CURLINFO_RESPONSE_CODE, &status);
  // Any count other than the piece's size makes curl stop the transfer.
  return body.request.on_body(status, body.reply.headers, piece) ? piece.size() : 0;
}

std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* target) {
  auto& headers = *static_cast<Headers*>(target);
  std::string_view line(data, size * count);
  // Every response of a redirect chain starts with its status line.
  if (line.starts_with("HTTP/")) {
    headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.remove_suffix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return size * count;
}

// Asked before each request of a redirect chain is sent, on the connection
// already open to where it goes.
struct OriginGuard {
  CURL* curl;
  std::string origin;
  bool refused = false;
};

int keep_origin(void* guard_data, char*, char*, int, int) {
  auto& guard = *static_cast<OriginGuard*>(guard_data);
  const char* current = nullptr;
  curl_easy_getinfo(guard.curl, CURLINFO_EFFECTIVE_URL, &current);
  auto url = parse_url(current == nullptr ? "" : current);
  guard.refused = !url || url->origin() != guard.origin;
  return guard.refused ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

// libcurl sends what one call gives it as one write, so a source that gives
// little a read (a file read 4 KiB at a time) would go out one small TLS
// record after another. The call fills the whole buffer instead, with as many
// reads of the source as that takes, and gives less only at the body's end.
std::size_t read_body(char* buffer, std::size_t size, std::size_t count, void* source) {
  auto& body = *static_cast<const BodySource*>(source);
  const std::size_t capacity = size * count;
  std::size_t filled = 0;
  while (filled < capacity) {
    const std::optional<std::size_t> written = body.read(buffer + filled, capacity - filled);
    if (!written) return CURL_READFUNC_ABORT;
    if (*written == 0) break;
    filled += *written;
  }
  return filled;
}

}  // namespace

struct HttpClient::Shared {
  // Declared before the share object: its clean-up still takes a lock.
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  ShareHandle share;
  std::mutex pool_mutex;
  std::vector<EasyHandle> idle;

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Shared*>(self)->locks[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) { static_cast<Shared*>(self)->locks[data].unlock(); }

  // A handle keeps its open connections between requests; one that is idle
  // is reused first, so sequential requests travel one connection.
  EasyHandle take() {
    {
      std::lock_guard guard(pool_mutex);
      if (!idle.empty()) {
        EasyHandle handle = std::move(idle.back());
        idle.pop_back();
        curl_easy_reset(handle.get());
        return handle;
      }
    }
    return EasyHandle(curl_easy_init());
  }

  void give_back(EasyHandle handle) {
    std::lock_guard guard(pool_mutex);
    idle.push_back(std::move(handle));
  }
};

HttpLimits HttpLimits::api() { return HttpLimits{.total = std::chrono::seconds(30)}; }

HttpLimits HttpLimits::transfer() {
  return HttpLimits{.connect = std::chrono::seconds(10), .idle = std::chrono::seconds(60)};
}

HttpClient::HttpClient(HttpLimits limits, CertificateCheck check, std::optional<std::string> ca_file,
                       std::unique_ptr<Shared> shared)
    : limits_(limits), check_(check), ca_file_(std::move(ca_file)), shared_(std::move(shared)) {}

HttpClient::~HttpClient() = default;

Result<std::shared_ptr<HttpClient>> HttpClient::create(HttpLimits limits, CertificateCheck check) {
  if (auto started = global_init(); !started) return fail(started);
  auto shared = std::make_unique<Shared>();
  shared->share.reset(curl_share_init());
  if (!shared->share) return fail(AppError::network({"the HTTP client could not be built"}));
  CURLSH* share = shared->share.get();
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
  curl_share_setopt(share, CURLSHOPT_USERDATA, shared.get());
  for (curl_lock_data data : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION}) {
    if (CURLSHcode code = curl_share_setopt(share, CURLSHOPT_SHARE, data); code != CURLSHE_OK) {
      return fail(AppError::network({"the HTTP client could not be built", curl_share_strerror(code)}));
    }
  }
  std::optional<std::string> ca_file;
  if (const char* named = std::getenv("SSL_CERT_FILE"); named != nullptr && *named != '\0') ca_file = named;
  return std::shared_ptr<HttpClient>(new HttpClient(limits, check, std::move(ca_file), std::move(shared)));
}

Result<HttpReply> HttpClient::send(const HttpRequest& request) {
  auto reply = transfer(request);
  if (!reply) return fail(AppError::network(reply.error().chain));
  return std::move(*reply);
}

std::expected<HttpReply, HttpFailure> HttpClient::transfer(const HttpRequest& request) {
  const std::string building = "error building the request";
  HeaderList headers;
  for (const auto& [name, value] : request.headers) {
    // The value is never repeated: it may be a token.
    if (has_control_character(value)) {
      return std::unexpected(HttpFailure{{building, "header `" + name + "` holds a control character"}});
    }
    headers.reset(curl_slist_append(headers.release(), (name + ": " + value).c_str()));
  }
  // curl would otherwise wait for "100 Continue" before a larger body.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));

  EasyHandle handle = shared_->take();
  if (!handle || !headers) return std::unexpected(HttpFailure{{building}});
  CURL* curl = handle.get();

  HttpReply reply;
  std::array<char, CURL_ERROR_SIZE> error_text{};
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_->share.get());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A streamed body cannot be sent twice (it has no way back to its start),
  // so its redirect is handed back as it is.
  const bool follow = limits_.follow_redirects && !request.streamed_body;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  OriginGuard origin_guard{curl, ""};
  if (limits_.redirects_keep_origin) {
    auto url = parse_url(request.url);
    origin_guard.origin = url ? url->origin() : "";
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &keep_origin);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &origin_guard);
  }
  const bool verify = check_ == CertificateCheck::full;
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
  if (ca_file_) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_->c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (limits_.total) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total->count()));
  if (limits_.connect) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect->count()));
  if (limits_.idle) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((limits_.idle->count() + 999) / 1000));
  }
  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method != "POST") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
  } else if (request.streamed_body) {
    // A declared size makes curl send Content-Length instead of chunks.
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.streamed_body->length));
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, streamed_upload_buffer_size);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &read_body);
    curl_easy_setopt(curl, CURLOPT_READDATA, &*request.streamed_body);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect_body);
  BodyTarget body_target{curl, request, reply};
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body_target);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text.data());

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // The handle must not keep pointers into this call's buffers.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, nullptr);
  shared_->give_back(std::move(handle));
  if (origin_guard.refused) {
    return std::unexpected(
        HttpFailure{{"error following a redirect", "its target leaves the request's origin"}, static_cast<int>(code)});
  }

  if (code != CURLE_OK) {
    // curl skips the bodies of redirects it follows, so data seen here is the final reply's.
    const bool in_body = body_target.received || code == CURLE_PARTIAL_FILE;
    const std::string what = in_body ? "error reading the response body" : "error sending the request";
    // curl's own detail usually holds its short text; network() drops the repeat.
    return std::unexpected(HttpFailure{{what, error_text.data(), curl_easy_strerror(code)}, static_cast<int>(code)});
  }
  return reply;
}

}  // namespace tarvane::api
