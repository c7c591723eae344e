#pragma once
// A certificate authority made when the tests start, and a server
// certificate it signed for 127.0.0.1 and localhost. Clients trust it
// through SSL_CERT_FILE, the same way the program trusts a system CA file.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <map>
#include <string>

namespace tarvane::test {

// What a fake server presents: the good certificate, or one that a client
// must refuse.
enum class CertificateKind {
  trusted,
  // Its own issuer.
  self_signed,
  // Signed by a CA that no client trusts.
  unknown_ca,
  // Signed by the test CA for another name than 127.0.0.1.
  wrong_name,
  // Signed by the test CA, valid until yesterday.
  expired,
};

struct ServerCertificate {
  X509* certificate = nullptr;
  EVP_PKEY* key = nullptr;
};

class TestCa {
 public:
  // One per test process; its files live in a fresh temporary folder.
  static const TestCa& shared();

  X509* server_certificate() const { return server_cert_; }
  EVP_PKEY* server_key() const { return server_key_; }
  // A certificate of the kind, made once and kept.
  ServerCertificate certificate(CertificateKind kind) const;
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
  std::map<CertificateKind, ServerCertificate> others_;
};

}  // namespace tarvane::test
