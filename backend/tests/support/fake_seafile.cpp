#include "support/fake_seafile.hpp"

#include <stdexcept>

#include "support/test_ca.hpp"

namespace tarvane::test {

api::ApiClient FakeSeafile::client(std::string token, api::HttpLimits limits) const {
  TestCa::shared().trust();
  auto http = api::HttpClient::create(limits);
  auto transfer_http = api::HttpClient::create(api::HttpLimits::transfer());
  if (!http || !transfer_http) throw std::runtime_error("fake Seafile: HTTP client could not be built");
  return api::ApiClient{base_url(), std::move(token), *http, *transfer_http};
}

}  // namespace tarvane::test
