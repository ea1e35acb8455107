/*
 * Builds a small certificate chain in memory with OpenSSL and writes it out as PEM. A self-signed
 * authority comes first, since its name and key are needed to issue the server and client
 * certificates. Each certificate is created, given its extensions and signed last, because the
 * signature covers everything before it. OpenSSL objects sit in owning pointers, so they are
 * released when a failed check throws. Keys and certificates are all made and signed before the
 * first file is written, so a failure there leaves no files behind.
 */
#include "loopback/loopback_pki.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace pos::loopback {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("loopback PKI: ") + what);
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// The context names issuer and subject because some values are computed from them: "hash" takes
// the subject's public key, which must therefore be set already.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is still ours to free; -1 appends it at the
    // end.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes a self-signed authority. The result is unsigned, so callers can add further
// extensions before calling sign().
Cert newCert(EVP_PKEY* key, const char* commonName, X509* issuer, long serial, std::chrono::seconds validFor) {
    Cert cert(X509_new());
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour back tolerates a peer whose clock runs slightly behind. With validFor at 24
    // hours, the validity window spans 25.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(validFor.count()));
    X509_set_pubkey(cert.get(), key);
    // This pointer belongs to the certificate and must not be freed; the entry added through it
    // changes the certificate directly.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert.get();
    if (!issuer) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    return cert;
}

// X509_sign returns the signature's length, and 0 on failure.
void sign(X509* cert, EVP_PKEY* key) { check(X509_sign(cert, key, EVP_sha256()) > 0, "signing"); }

std::string pemOf(X509* cert) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // The data still belongs to the BIO and has no terminating zero, so it is copied by length
    // before the BIO is freed.
    return std::string(data, static_cast<size_t>(n));
}

std::string pemOf(EVP_PKEY* key) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase are given, so the key is written unencrypted.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

// Written readable by its owner alone: the keys are secrets, and nothing here
// needs to be read by another account.
std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "cannot create a file");
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    // Checked after the close, so the descriptor is not leaked when this throws. A short write
    // counts as a failure too.
    check(written, "cannot write a file");
    return path.string();
}

}  // namespace

// The folder must already exist, as opening a file does not create directories. The authority's
// private key is not part of the result, so no further certificates can be issued from it later.
LoopbackPki LoopbackPki::make(const std::filesystem::path& folder, std::chrono::seconds validFor,
                              const std::string& serverAltNames, const std::string& serverCommonName) {
    Key caKey = newKey();
    Cert ca = newCert(caKey.get(), "POS loopback CA", nullptr, 1, validFor);
    sign(ca.get(), caKey.get());

    Key serverKey = newKey();
    // Serial numbers 1, 2 and 3 keep the certificates of this one issuer distinct.
    Cert server = newCert(serverKey.get(), serverCommonName.c_str(), ca.get(), 2, validFor);
    if (!serverAltNames.empty()) addExtension(server.get(), ca.get(), NID_subject_alt_name, serverAltNames.c_str());
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    sign(server.get(), caKey.get());

    Key clientKey = newKey();
    Cert client = newCert(clientKey.get(), "register", ca.get(), 3, validFor);
    addExtension(client.get(), ca.get(), NID_ext_key_usage, "clientAuth");
    sign(client.get(), caKey.get());

    LoopbackPki pki;
    pki.caCertPem = pemOf(ca.get());
    pki.serverCertPem = pemOf(server.get());
    pki.serverKeyPem = pemOf(serverKey.get());
    pki.clientCertPem = pemOf(client.get());
    pki.clientKeyPem = pemOf(clientKey.get());
    pki.caFile = writeFile(folder / "ca.pem", pki.caCertPem);
    pki.serverCertFile = writeFile(folder / "server.pem", pki.serverCertPem);
    pki.serverKeyFile = writeFile(folder / "server.key", pki.serverKeyPem);
    pki.clientCertFile = writeFile(folder / "client.pem", pki.clientCertPem);
    pki.clientKeyFile = writeFile(folder / "client.key", pki.clientKeyPem);
    return pki;
}

}  // namespace pos::loopback
