/*
 * Computes MD5 digests of text, bytes or whole files as lower-case hex. The three forms share one
 * sequence: Begin opens a context, Add feeds it data, and FinishHex closes the digest and formats
 * it. A context serves one digest only. OpenSSL failures surface as CryptoError, file failures as
 * Engine::FileError.
 */
#include "framework/crypto/md5_util.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include "engine/core/text/text_util.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/openssl_context.h"

namespace ZPlugin::Security {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext Begin() {
    // The deleter frees the context on the throwing paths too.
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), Detail::Md5(), nullptr) != 1) {
        throw CryptoError("cannot start MD5: " + Detail::LastOpenSslError());
    }
    return ctx;
}

void Add(EVP_MD_CTX* ctx, const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx, data, size) != 1) {
        throw CryptoError("MD5 failed: " + Detail::LastOpenSslError());
    }
}

std::string FinishHex(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &size) != 1) {
        throw CryptoError("MD5 failed: " + Detail::LastOpenSslError());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0x3f gives "3", then "f", and the 16 digest bytes give 32
        // digits.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace

std::string MD5Util::GetMD5(std::string_view text) {
    DigestContext ctx = Begin();
    Add(ctx.get(), text.data(), text.size());
    return FinishHex(ctx.get());
}

std::string MD5Util::GetMD5(std::span<const std::uint8_t> bytes) {
    DigestContext ctx = Begin();
    Add(ctx.get(), bytes.data(), bytes.size());
    return FinishHex(ctx.get());
}

std::string MD5Util::GetMD5ForFile(const std::filesystem::path& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        throw Engine::FileError("cannot open the file to hash", filePath, ENOENT);
    }
    DigestContext ctx = Begin();
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and ends the loop, but gcount still tells how much
        // arrived: a file of 100,000 bytes is added as 65,536 and 34,464. An empty file adds 0
        // bytes and yields the digest of empty input.
        Add(ctx.get(), buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, where the
    // digest would cover just part of the file.
    if (in.bad()) {
        throw Engine::FileError("cannot read the file to hash", filePath, EIO);
    }
    return FinishHex(ctx.get());
}

bool MD5Util::EqualIgnoreCase(std::string_view thiz, std::string_view other) {
    return Engine::Text::EqualsIgnoreAsciiCase(thiz, other);
}

}  // namespace ZPlugin::Security
