#pragma once
// The HTTPS core the fake servers share: 127.0.0.1 with a certificate of the
// test CA (or a deliberately bad one), routes that each test or model
// registers, scripted faults, a record of every request as it came over the
// wire, a count of TLS handshakes and of the requests in flight.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_ca.hpp"

namespace tarvane::test {

struct RecordedRequest {
  std::string method;
  // The request target exactly as sent: percent-encoding and query intact.
  std::string target;
  std::string path;  // decoded, as routes match it
  httplib::Headers headers;
  std::string body;
  // The parts of a multipart body, by name.
  httplib::MultipartFormDataMap parts;
  // Their names in the order they came.
  std::vector<std::string> part_names;
  int remote_port = 0;

  std::optional<std::string> header(const std::string& name) const;
};

// What a matching request gets in place of its route's answer.
struct Fault {
  // Answer with this status and body.
  std::optional<int> status;
  std::string body;
  std::string content_type = "text/html";
  // Wait this long before answering.
  std::chrono::milliseconds delay{0};
  // Send the status line, headers and `body` of a longer declared length,
  // then close the connection.
  bool cut_off = false;
  // Never answer (until the server stops).
  bool hang = false;
  // Set: only this many matching requests get the fault.
  std::optional<int> times;
};

class FakeHttpsServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Starts listening on a free port of 127.0.0.1 with a certificate of `kind`.
  explicit FakeHttpsServer(CertificateKind kind = CertificateKind::trusted);
  virtual ~FakeHttpsServer();
  FakeHttpsServer(const FakeHttpsServer&) = delete;
  FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>/"
  std::string origin_url() const;

  // Routes match the decoded path in full; the latest registration wins.
  void route(std::string method, const std::string& path_pattern, Handler handler);
  // Shorthand: always answer `status` with a JSON body.
  void reply(std::string method, const std::string& path_pattern, int status, std::string json_body);

  void add_fault(std::string method, const std::string& path_pattern, Fault fault);
  void clear_faults();

  // A rule over every request (a request limit, say): when it answers, by
  // returning true, neither fault nor route runs. The request is recorded
  // either way.
  using Gate = std::function<bool(const httplib::Request&, httplib::Response&)>;
  void set_gate(Gate gate);

  std::vector<RecordedRequest> requests() const;
  RecordedRequest last_request() const;
  void clear_requests();
  // Off: the file parts of multipart bodies are recorded without their
  // content, so a large upload costs the server no memory.
  void record_part_contents(bool on) { record_part_contents_ = on; }
  // TLS handshakes completed since the start: one per new connection.
  std::size_t tls_handshakes() const { return handshakes_.load(); }
  // The most requests that were being answered at one moment since the start.
  std::size_t peak_in_flight() const { return peak_in_flight_.load(); }
  // Every request waits this long before it is answered, as over a slow link.
  void set_latency(std::chrono::milliseconds latency) { latency_ = latency; }

 protected:
  // Called with each part's content as it arrives, before the handler runs.
  using PartSink = std::function<void(const std::string& name, const char* data, std::size_t length)>;
  void set_part_sink(PartSink sink) { part_sink_ = std::move(sink); }

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  struct ScriptedFault {
    std::string method;
    std::regex pattern;
    Fault fault;
  };

  void handle(const httplib::Request& request, httplib::Response& response, std::vector<std::string> part_names = {});
  // The latest matching fault; one with a count left is used up by one.
  std::optional<Fault> take_fault(const httplib::Request& request);
  void apply(const Fault& fault, httplib::Response& response);
  static void count_handshake(const SSL* ssl, int where, int ret);

  httplib::SSLServer server_;
  int port_ = 0;
  // The listening socket, owned by the server library.
  int listener_ = -1;
  std::thread thread_;
  std::atomic<std::size_t> handshakes_{0};
  std::atomic<std::size_t> in_flight_{0};
  std::atomic<std::size_t> peak_in_flight_{0};
  std::atomic<std::chrono::milliseconds> latency_{std::chrono::milliseconds(0)};
  std::atomic<bool> record_part_contents_{true};
  PartSink part_sink_;

  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::vector<ScriptedFault> faults_;
  Gate gate_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
  std::condition_variable stopped_;
};

}  // namespace tarvane::test
