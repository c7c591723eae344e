// The fake release server on its own, for end-to-end runs: serves the files
// of one folder over HTTPS on 127.0.0.1, as a release server serves a
// release's manifest and package, read afresh at each request so a test can
// put another release in place between two checks. A file with a sibling
// named "<file>.endless" is answered with a body that never ends (chunked,
// no length), as a hostile server would. Prints its port and the CA file to
// trust, then serves until SIGINT or SIGTERM.
//
//   fake-release-server --root FOLDER

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

#include "support/fake_https_server.hpp"
#include "support/standalone_server.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "--root") {
    std::cerr << "usage: fake-release-server --root FOLDER\n";
    return 2;
  }
  std::error_code error;
  const fs::path root = fs::canonical(argv[2], error);
  if (error) {
    std::cerr << "fake-release-server: " << argv[2] << ": " << error.message() << "\n";
    return 2;
  }
  const tarvane::test::StopSignals stop;

  tarvane::test::FakeHttpsServer server;
  server.route("GET", "/.*", [&root](const httplib::Request& request, httplib::Response& response) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(root / request.path.substr(1), error);
    const auto [inside, _] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (error || inside != root.end() || !fs::is_regular_file(file)) {
      response.status = 404;
      response.set_content("Not Found", "text/plain");
      return;
    }
    const std::string type = file.extension() == ".json" ? "application/json" : "application/octet-stream";
    if (fs::exists(file.string() + ".endless")) {
      const auto piece = std::make_shared<std::string>(64 * 1024, ' ');
      response.set_chunked_content_provider(
          type, [piece](std::size_t, httplib::DataSink& sink) { return sink.write(piece->data(), piece->size()); });
      return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    response.set_content(content.str(), type);
  });
  stop.announce_and_wait(server.port());
  return 0;
}
