// Errors of the cipher helpers: bad key material, malformed ciphertext, a
// missing key asset. One type so callers that decide to catch (the patch
// index, the enciphered configuration) catch exactly these.
#pragma once

#include <stdexcept>
#include <string>

namespace ZPlugin::Security {

/// Raised for a key or IV of the wrong length, input that is not Base64 or not
/// whole cipher blocks, a bad DES padding, or an OpenSSL failure.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

/// Raised by the default-key operations when a key asset is not in the store.
class KeyAssetMissing : public CryptoError {
public:
    explicit KeyAssetMissing(const std::string& what) : CryptoError(what) {}
};

}  // namespace ZPlugin::Security
