#include "support/fake_https_server.hpp"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <stdexcept>

#include "support/test_ca.hpp"

namespace tarvane::test {
namespace {

// The slot is reserved once per process and shared by all servers; each TLS context keeps its own
// server's pointer in it.
int server_index() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Marks a connection once counted: TLS 1.3 reports "handshake done" again
// for its post-handshake messages.
int counted_index() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

}  // namespace

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
  // The header map ignores case, so "content-type" finds "Content-Type".
  auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

FakeHttpsServer::FakeHttpsServer(CertificateKind kind)
    : server_(TestCa::shared().certificate(kind).certificate, TestCa::shared().certificate(kind).key) {
  if (!server_.is_valid()) throw std::runtime_error("fake server: TLS set-up failed");
  SSL_CTX* context = server_.ssl_context();
  // count_handshake is a static callback that receives only the connection, so it finds its server
  // through this pointer in the context.
  SSL_CTX_set_ex_data(context, server_index(), this);
  SSL_CTX_set_info_callback(context, &FakeHttpsServer::count_handshake);

  // Connections stay open as long as a client wants them, so reuse shows.
  server_.set_keep_alive_max_count(1000000);
  server_.set_keep_alive_timeout(60);
  // Headers and body go out in separate writes; without this each reply
  // waits for the client's delayed acknowledgement.
  server_.set_tcp_nodelay(true);
  // An open connection occupies one worker even while idle between requests, so 32 connections can
  // be served at once. The library deletes the pool.
  server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // The server library listens with a backlog of 5. When more clients than
  // that connect at once (eight threads starting together, say), the kernel
  // drops the SYNs beyond it and each of those clients waits a whole second
  // for its retransmission. The socket is kept here so that, once bound, it
  // can listen again with the system's limit.
  server_.set_socket_options([this](socket_t socket) {
    // A callback of our own replaces the library's default options, so they have to be applied
    // here.
    httplib::default_socket_options(socket);
    listener_ = socket;
  });

  const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  // The server library always takes a multipart body apart; its parts are
  // recorded by name. Any other body is kept byte for byte.
  const auto dispatch_raw = [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& read) {
    // With a content reader the library leaves the body unread; it is gathered into a copy, so
    // handlers see a complete request.
    httplib::Request whole = request;
    std::vector<std::string> part_names;
    if (request.is_multipart_form_data()) {
      httplib::MultipartFormDataMap::iterator current;
      read(
          [&](const httplib::MultipartFormData& part) {
            // The content callback does not name its part, so current remembers the one announced
            // last. The map allows duplicates: two parts named "file" stay separate entries.
            current = whole.files.emplace(part.name, part);
            part_names.push_back(part.name);
            return true;
          },
          [&](const char* data, std::size_t length) {
            if (part_sink_) part_sink_(current->first, data, length);
            // A part without a file name is a plain form field and keeps its content even when
            // recording is off.
            if (record_part_contents_ || current->second.filename.empty()) current->second.content.append(data, length);
            return true;
          });
    } else {
      read([&whole](const char* data, std::size_t length) {
        whole.body.append(data, length);
        return true;
      });
      // Handlers read form fields by name, as from a query.
      if (whole.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        httplib::detail::parse_query_text(whole.body, whole.params);
      }
    }
    handle(whole, response, std::move(part_names));
  };
  server_.Get(".*", dispatch);
  server_.Post(".*", dispatch_raw);
  server_.Put(".*", dispatch_raw);
  server_.Patch(".*", dispatch_raw);
  server_.Delete(".*", dispatch);

  // Binding on the constructor's own thread makes the port known before it returns, and runs the
  // socket callback that fills listener_.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server: no free port");
  if (::listen(listener_, SOMAXCONN) != 0) throw std::runtime_error("fake server: cannot widen the backlog");
  // The wait below matters for shutdown: stop() has no effect until the loop runs, so a destructor
  // that came earlier could block in join().
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpsServer::~FakeHttpsServer() {
  {
    // Setting the flag under the lock keeps a request that is about to wait in apply() from
    // missing the wake-up. Held requests must finish, since the server loop waits for its workers
    // before it returns.
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  server_.stop();
  thread_.join();
}

std::string FakeHttpsServer::origin_url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

// A malformed pattern throws std::regex_error here, at registration, and leaves the table
// unchanged.
void FakeHttpsServer::route(std::string method, const std::string& path_pattern, Handler handler) {
  std::lock_guard guard(mutex_);
  routes_.push_back(Route{std::move(method), std::regex(path_pattern), std::move(handler)});
}

void FakeHttpsServer::reply(std::string method, const std::string& path_pattern, int status, std::string json_body) {
  route(std::move(method), path_pattern, [status, json_body](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(json_body, "application/json");
  });
}

void FakeHttpsServer::add_fault(std::string method, const std::string& path_pattern, Fault fault) {
  std::lock_guard guard(mutex_);
  faults_.push_back(ScriptedFault{std::move(method), std::regex(path_pattern), std::move(fault)});
}

void FakeHttpsServer::set_gate(Gate gate) {
  std::lock_guard guard(mutex_);
  gate_ = std::move(gate);
}

// A request already held by a fault works on its own copy, so this does not release it.
void FakeHttpsServer::clear_faults() {
  std::lock_guard guard(mutex_);
  faults_.clear();
}

std::vector<RecordedRequest> FakeHttpsServer::requests() const {
  std::lock_guard guard(mutex_);
  return requests_;
}

RecordedRequest FakeHttpsServer::last_request() const {
  std::lock_guard guard(mutex_);
  if (requests_.empty()) throw std::logic_error("fake server: no request arrived");
  return requests_.back();
}

void FakeHttpsServer::clear_requests() {
  std::lock_guard guard(mutex_);
  requests_.clear();
}

void FakeHttpsServer::count_handshake(const SSL* ssl, int where, int) {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  SSL* connection = const_cast<SSL*>(ssl);
  if (SSL_get_ex_data(connection, counted_index()) != nullptr) return;
  // Only the address is used: any non-null pointer marks the connection as counted.
  static int mark = 1;
  SSL_set_ex_data(connection, counted_index(), &mark);
  auto* self = static_cast<FakeHttpsServer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), server_index()));
  if (self != nullptr) ++self->handshakes_;
}

// The caller must hold mutex_, since this reads faults_ and may erase from it.
std::optional<Fault> FakeHttpsServer::take_fault(const httplib::Request& request) {
  for (auto it = faults_.rbegin(); it != faults_.rend(); ++it) {
    if (it->method != request.method || !std::regex_match(request.path, it->pattern)) continue;
    Fault fault = it->fault;
    // With times = 2 the first match leaves 1 and the second leaves 0, which removes the entry.
    // base() of a reverse iterator points one element further on, so std::next(it).base() is the
    // entry itself.
    if (it->fault.times && --*it->fault.times <= 0) faults_.erase(std::next(it).base());
    return fault;
  }
  return std::nullopt;
}

void FakeHttpsServer::handle(const httplib::Request& request, httplib::Response& response,
                             std::vector<std::string> part_names) {
  const std::size_t now_in_flight = ++in_flight_;
  // A failed exchange reloads peak. If this request counts 5 and another thread has just stored 6,
  // the test 5 > 6 ends the loop and the higher value stays.
  for (std::size_t peak = peak_in_flight_.load(); now_in_flight > peak;) {
    if (peak_in_flight_.compare_exchange_weak(peak, now_in_flight)) break;
  }
  // The destructor lowers the count on every way out, early returns and exceptions from a handler
  // included.
  struct Leaving {
    std::atomic<std::size_t>& count;
    ~Leaving() { --count; }
  } leaving{in_flight_};
  if (const auto latency = latency_.load(); latency.count() > 0) std::this_thread::sleep_for(latency);
  std::optional<Fault> fault;
  Handler handler;
  {
    std::lock_guard guard(mutex_);
    requests_.push_back(RecordedRequest{request.method, request.target, request.path, request.headers, request.body,
                                        request.files, std::move(part_names), request.remote_port});
    // Quick and self-contained, so it may run under the lock.
    if (gate_ && gate_(request, response)) return;
    fault = take_fault(request);
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
      if (it->method == request.method && std::regex_match(request.path, it->pattern)) {
        // The handler is copied so that it can run after the lock is released; it may then take
        // its time or call back into this server.
        handler = it->handler;
        break;
      }
    }
  }
  if (fault) {
    apply(*fault, response);
    // A fault with nothing but a delay goes on to the route, which gives the real answer late.
    if (fault->status || fault->cut_off || fault->hang) return;
  }
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
  }
}

void FakeHttpsServer::apply(const Fault& fault, httplib::Response& response) {
  // Both waits release mutex_ while they sleep, so other requests proceed, and both end early once
  // stopping_ is set.
  std::unique_lock lock(mutex_);
  if (fault.delay.count() > 0) stopped_.wait_for(lock, fault.delay, [this] { return stopping_; });
  if (fault.hang) stopped_.wait(lock, [this] { return stopping_; });
  lock.unlock();
  if (fault.hang) {
    response.status = 500;
    return;
  }
  response.status = fault.status.value_or(200);
  if (fault.cut_off) {
    const std::string sent = fault.body;
    // The declared length is 100 bytes more than is sent: a body of 20 bytes is announced as 120.
    // Returning false then makes the library give up the response and close the connection.
    response.set_content_provider(sent.size() + 100, fault.content_type,
                                  [sent](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write(sent.data(), sent.size());
                                    return false;
                                  });
  } else if (fault.status) {
    response.set_content(fault.body, fault.content_type);
  }
}

}  // namespace tarvane::test
