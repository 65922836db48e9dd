// The private OpenSSL library context of the cipher helpers. Single DES lives
// in OpenSSL's "legacy" provider; loading it into the process-wide default
// context would change what every TLS connection may negotiate, so the
// helpers fetch their ciphers from a context of their own that holds
// "default" and "legacy" and nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_md_st EVP_MD;

namespace ZPlugin::Security::Detail {

/// The AES-CBC cipher for a key of 16, 24 or 32 bytes (fetched once).
const EVP_CIPHER* AesCbc(std::size_t keyBytes);
/// The single-DES CBC cipher from the legacy provider; CryptoError when it cannot be loaded.
const EVP_CIPHER* DesCbc();
/// MD5 from the private context.
const EVP_MD* Md5();
/// Runs one whole CBC operation through a fresh cipher context, released
/// before returning (also on error). Key and IV lengths are the caller's to
/// check: OpenSSL reads as many bytes as the cipher wants.
std::vector<std::uint8_t> RunCipher(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv,
                                    std::span<const std::uint8_t> data, bool encrypt, bool padding);
/// The text of OpenSSL's latest error queue entry (emptying the queue), for messages.
std::string LastOpenSslError();

}  // namespace ZPlugin::Security::Detail
