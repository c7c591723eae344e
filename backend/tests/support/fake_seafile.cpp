/*
 * Chooses the language of a server text from the request's Accept-Language header, and builds API
 * clients that accept the test CA's certificates.
 */
#include "support/fake_seafile.hpp"

#include <stdexcept>

#include "support/test_ca.hpp"

namespace tarvane::test {

std::string translated(const httplib::Request& request, std::string english, std::string hungarian) {
  const std::string wanted = request.get_header_value("Accept-Language");
  // The character after "en" is checked too, so "en" and "en-GB" count as English but a longer tag
  // such as "enm" does not.
  const bool english_first =
      wanted.starts_with("en") && (wanted.size() == 2 || wanted[2] == '-' || wanted[2] == ',' || wanted[2] == ';');
  return english_first ? std::move(english) : std::move(hungarian);
}

api::ApiClient FakeSeafile::client(std::string token, api::HttpLimits limits) const {
  TestCa::shared().trust();
  auto http = api::HttpClient::create(limits);
  auto transfer_http = api::HttpClient::create(api::HttpLimits::transfer());
  if (!http || !transfer_http) throw std::runtime_error("fake Seafile: HTTP client could not be built");
  return api::ApiClient{base_url(), std::move(token), *http, *transfer_http};
}

}  // namespace tarvane::test
