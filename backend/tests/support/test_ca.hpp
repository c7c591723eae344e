#pragma once
// A certificate authority made when the tests start, and a server
// certificate it signed for 127.0.0.1 and localhost. Clients trust it
// through SSL_CERT_FILE, the same way the program trusts a system CA file.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace tarvane::test {

class TestCa {
 public:
  // One per test process; its files live in a fresh temporary folder.
  static const TestCa& shared();

  X509* server_certificate() const { return server_cert_; }
  EVP_PKEY* server_key() const { return server_key_; }
  // The CA certificate as a PEM file.
  const std::string& ca_file() const { return ca_file_; }
  // Points SSL_CERT_FILE at the CA file, for clients built afterwards.
  void trust() const;

 private:
  TestCa();
  EVP_PKEY* ca_key_ = nullptr;
  X509* ca_cert_ = nullptr;
  EVP_PKEY* server_key_ = nullptr;
  X509* server_cert_ = nullptr;
  std::string ca_file_;
};

}  // namespace tarvane::test
