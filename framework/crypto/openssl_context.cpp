/*
 * Fetches the AES, DES and MD5 algorithms from a private OpenSSL context and runs the CBC cipher
 * calls. The first accessor call builds the shared Context, which later calls only read. Setting
 * it up does not throw: what could not be fetched stays null, and the accessor for it raises
 * CryptoError when it is asked for. RunCipher takes a fetched cipher and makes a fresh cipher
 * context per call, so calls share no running state.
 */
#include "framework/crypto/openssl_context.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

#include "framework/crypto/crypto_error.h"

namespace ZPlugin::Security::Detail {

namespace {

// Fetched once and kept for the life of the process: the helpers are called
// from every frame, and fetching is the costly part of a cipher call.
struct Context {
    OSSL_LIB_CTX* lib = nullptr;
    bool legacyLoaded = false;
    EVP_CIPHER* aes128 = nullptr;
    EVP_CIPHER* aes192 = nullptr;
    EVP_CIPHER* aes256 = nullptr;
    EVP_CIPHER* des = nullptr;
    EVP_MD* md5 = nullptr;

    // Runs once per process, so a provider that fails to load here is not tried again later.
    Context() {
        lib = OSSL_LIB_CTX_new();
        if (lib == nullptr) return;
        // Loading any provider explicitly turns off OpenSSL's automatic fallback to "default", so
        // it has to be named beside "legacy".
        if (OSSL_PROVIDER_load(lib, "default") == nullptr) return;
        legacyLoaded = OSSL_PROVIDER_load(lib, "legacy") != nullptr;
        aes128 = EVP_CIPHER_fetch(lib, "AES-128-CBC", nullptr);
        aes192 = EVP_CIPHER_fetch(lib, "AES-192-CBC", nullptr);
        aes256 = EVP_CIPHER_fetch(lib, "AES-256-CBC", nullptr);
        if (legacyLoaded) des = EVP_CIPHER_fetch(lib, "DES-CBC", nullptr);
        md5 = EVP_MD_fetch(lib, "MD5", nullptr);
        // Drops errors left by failed loads or fetches, which would otherwise turn up in the
        // message of some later, unrelated failure.
        ERR_clear_error();
    }
};

const Context& Get() {
    // Initialising a local static is thread-safe, so concurrent first calls still build one
    // Context.
    static const Context context;
    return context;
}

}  // namespace

const EVP_CIPHER* AesCbc(std::size_t keyBytes) {
    const Context& c = Get();
    // Any other length, such as 20, selects nullptr and ends in the same error as a failed fetch.
    const EVP_CIPHER* cipher = keyBytes == 16   ? c.aes128
                               : keyBytes == 24 ? c.aes192
                               : keyBytes == 32 ? c.aes256
                                                : nullptr;
    if (cipher == nullptr) throw CryptoError("AES-CBC is not available from OpenSSL");
    return cipher;
}

const EVP_CIPHER* DesCbc() {
    const Context& c = Get();
    if (!c.legacyLoaded)
        throw CryptoError("OpenSSL's legacy provider (single DES) could not be loaded");
    if (c.des == nullptr)
        throw CryptoError("DES-CBC is not available from OpenSSL's legacy provider");
    return c.des;
}

const EVP_MD* Md5() {
    const Context& c = Get();
    if (c.md5 == nullptr) throw CryptoError("MD5 is not available from OpenSSL");
    return c.md5;
}

std::vector<std::uint8_t> RunCipher(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv,
                                    std::span<const std::uint8_t> data, bool encrypt,
                                    bool padding) {
    if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) ||
        iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher))) {
        throw CryptoError("cipher key or IV has the wrong length");
    }
    // OpenSSL takes the length as an int; the margin of 64 keeps the sum with the padding block
    // inside that range too.
    if (data.size() > static_cast<std::size_t>(INT_MAX) - 64) {
        throw CryptoError("cipher input is too large");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx) throw CryptoError("cannot make a cipher context: " + LastOpenSslError());
    if (EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) !=
        1) {
        throw CryptoError("cannot start the cipher: " + LastOpenSslError());
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
    const int block = EVP_CIPHER_CTX_get_block_size(ctx.get());
    // One spare block holds the padding: with AES, 16 bytes of input become 32.
    std::vector<std::uint8_t> out(data.size() + static_cast<std::size_t>(block));
    int written = 0;
    // Empty input skips the update, yet the final call still writes a full padding block when
    // enciphering with padding: 8 bytes for DES, 16 for AES.
    if (!data.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(),
                                          static_cast<int>(data.size())) != 1) {
        throw CryptoError("cipher failed: " + LastOpenSslError());
    }
    int final = 0;
    // When deciphering with padding, this is where the padding is verified. A wrong key can by
    // chance leave valid padding, so success does not prove that the key was right.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) != 1) {
        ERR_clear_error();
        throw CryptoError(encrypt ? "cipher failed on its last block"
                                  : "bad padding: wrong key or IV, or damaged ciphertext");
    }
    // Enciphering 13 bytes with DES: the buffer holds 21, the update writes 8, the final call 8
    // more, and the result is cut to 16.
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

std::string LastOpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

}  // namespace ZPlugin::Security::Detail
