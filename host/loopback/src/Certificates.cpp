/*
 * Builds, on first use, a private certificate authority and four server credentials, all as PEM
 * text. issue makes a fresh P-256 key and a version 3 certificate that is valid from an hour ago
 * for a week, signed by the given issuer or, without one, by its own key; addExtension and the two
 * pem overloads are its helpers. make issues the authority first, then three leaves that the
 * authority signs and one self-signed leaf. certificates keeps the result in a function-local
 * static, so the key generation runs once per program. Any OpenSSL failure inside issue throws
 * std::runtime_error.
 */
#include "loopback/Certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace loopback {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Turns a failed OpenSSL step into std::runtime_error with a short label, so callers never get a
// half-built certificate.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("loopback certificate: ") + what);
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The context names the issuer because "keyid:always" copies the issuer's own subject key
    // identifier; for a self-signed certificate the issuer is the certificate itself.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for commonName over a fresh key, signed by the issuer, or by itself without one.
std::pair<Cert, Key> issue(const std::string& commonName, bool authority, X509* issuerCert, EVP_PKEY* issuerKey) {
    // Serials count up across every certificate the program makes: 1 for the authority, then 2 to
    // 5 in the order make issues the leaves.
    static long serial = 1;
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    Cert cert(X509_new());
    check(cert != nullptr, "certificate");
    // The stored value 2 means X.509 version 3, the version that allows the extensions added
    // below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // notBefore lies an hour in the past to allow for small clock differences; notAfter lies 7 *
    // 24 * 3600 = 604800 seconds, one week, ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Railwright test"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // Without an issuer the certificate signs itself: its own subject becomes its issuer name, and
    // its own key signs it.
    X509* signer = issuerCert ? issuerCert : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (authority) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // TLS clients match the host name against the subject alternative name, so the common name
        // is repeated there as a DNS entry.
        addExtension(cert.get(), signer, NID_subject_alt_name, ("DNS:" + commonName).c_str());
        // Only leaves issued by the authority get an authority key identifier; it points at the
        // authority's subject key identifier, which was added when the authority was made.
        if (issuerCert) addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key.get(), EVP_sha256()) > 0, "signature");
    return {std::move(cert), std::move(key)};
}

// Writes to a memory BIO and copies its bytes out; the copy has to be taken before BIO_free
// releases the buffer that data points into.
std::string pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(n));
    BIO_free(bio);
    return text;
}

std::string pem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // The key is written unencrypted, with no cipher and no passphrase, so the server can load it
    // without a password callback.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(n));
    BIO_free(bio);
    return text;
}

Credential credential(const std::pair<Cert, Key>& made) { return {pem(made.first.get()), pem(made.second.get())}; }

Certificates make() {
    // The authority's certificate and key are borrowed by every issue call below; they live until
    // make returns.
    const auto authority = issue("Railwright Test Authority", true, nullptr, nullptr);
    Certificates out;
    out.authorityPem = pem(authority.first.get());
    out.updates = credential(issue("updates.railwright.example", false, authority.first.get(), authority.second.get()));
    out.otherName = credential(issue("other.railwright.example", false, authority.first.get(), authority.second.get()));
    out.selfSigned = credential(issue("updates.railwright.example", false, nullptr, nullptr));
    out.familyUpdates = credential(issue(familyUpdateHost, false, authority.first.get(), authority.second.get()));
    return out;
}

}  // namespace

const Certificates& certificates() {
    // C++ initializes a function-local static exactly once, even when the first calls come from
    // several threads; every later call returns the same object.
    static const Certificates made = make();
    return made;
}

}  // namespace loopback
