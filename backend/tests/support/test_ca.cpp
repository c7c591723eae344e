/*
 * Builds a small certificate hierarchy in memory with OpenSSL: a root, a good server certificate
 * and one for each way a client should refuse. new_certificate makes them all, and passing no
 * issuer makes it a self-signed CA. The root is also written to a PEM file, and trust points
 * clients at that file. Any failed check throws, so shared never hands out a half-made set.
 */
#include "support/test_ca.hpp"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tarvane::test {
namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

EVP_PKEY* new_key() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  check(key != nullptr, "key generation");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context supplies the certificates that values such as "hash" and "keyid:always" are worked
  // out from.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Seconds relative to now. Starting an hour back keeps a new certificate valid for a clock that
// runs slightly behind.
struct Validity {
  long from = -3600;
  long until = 7L * 24 * 3600;
};

X509* new_certificate(const char* common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key, long serial,
                      const char* names = "IP:127.0.0.1,DNS:localhost", Validity validity = {}) {
  X509* cert = X509_new();
  check(cert != nullptr, "certificate");
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), validity.from);
  X509_gmtime_adj(X509_getm_notAfter(cert), validity.until);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
  X509_set_pubkey(cert, key);
  X509* signer = issuer != nullptr ? issuer : cert;
  // Added to CA certificates too, because the authority key identifier of a certificate they sign
  // is copied from it.
  add_extension(cert, signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    add_extension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_extension(cert, signer, NID_authority_key_identifier, "keyid:always");
    add_extension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert, signer, NID_key_usage, "critical,digitalSignature");
    add_extension(cert, signer, NID_ext_key_usage, "serverAuth");
    add_extension(cert, signer, NID_subject_alt_name, names);
  }
  // Signed last, since the signature covers every field and extension set above.
  check(X509_sign(cert, issuer_key, EVP_sha256()) > 0, "signing");
  return cert;
}

}  // namespace

TestCa::TestCa() {
  ca_key_ = new_key();
  ca_cert_ = new_certificate("Tarvane Test CA", ca_key_, nullptr, ca_key_, 1);
  server_key_ = new_key();
  server_cert_ = new_certificate("127.0.0.1", server_key_, ca_cert_, ca_key_, 2);

  // The bad ones share one key: only their certificates differ.
  EVP_PKEY* other_key = new_key();
  others_[CertificateKind::trusted] = {server_cert_, server_key_};
  // With no issuer this one takes the CA branch, so it carries CA:TRUE and no alternative names.
  others_[CertificateKind::self_signed] = {new_certificate("127.0.0.1", other_key, nullptr, other_key, 3), other_key};
  EVP_PKEY* stranger_key = new_key();
  // The stranger is not written to the CA file, so a client trusting only that file cannot build a
  // chain to it.
  X509* stranger = new_certificate("Unknown Test CA", stranger_key, nullptr, stranger_key, 4);
  others_[CertificateKind::unknown_ca] = {new_certificate("127.0.0.1", other_key, stranger, stranger_key, 5),
                                          other_key};
  others_[CertificateKind::wrong_name] = {
      new_certificate("nas.invalid", other_key, ca_cert_, ca_key_, 6, "DNS:nas.invalid"), other_key};
  // Valid from 30 days ago until 24 hours ago, with the right names and issuer, so only the dates
  // are wrong.
  others_[CertificateKind::expired] = {
      new_certificate("127.0.0.1", other_key, ca_cert_, ca_key_, 7, "IP:127.0.0.1,DNS:localhost",
                      Validity{-30L * 24 * 3600, -24L * 3600}),
      other_key};

  // mkdtemp replaces the X's in place, so this must be a writable array.
  char folder[] = "/tmp/tarvane-test-ca-XXXXXX";
  check(mkdtemp(folder) != nullptr, "temporary folder");
  ca_file_ = std::string(folder) + "/ca.pem";
  FILE* out = std::fopen(ca_file_.c_str(), "w");
  check(out != nullptr, "CA file");
  // The result is kept so that the file is closed before check can throw.
  const bool written = PEM_write_X509(out, ca_cert_) == 1;
  std::fclose(out);
  check(written, "CA file");
}

const TestCa& TestCa::shared() {
  // Kept for the life of the process: servers hold its certificate.
  static const TestCa* ca = new TestCa();
  return *ca;
}

// The pointers are the stored ones, not copies, so a caller must not free them without taking its
// own reference.
ServerCertificate TestCa::certificate(CertificateKind kind) const { return others_.at(kind); }

// The final 1 replaces a value already set in the environment.
void TestCa::trust() const { setenv("SSL_CERT_FILE", ca_file_.c_str(), 1); }

}  // namespace tarvane::test
