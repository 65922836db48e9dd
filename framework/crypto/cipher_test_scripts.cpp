/*
 * Times one encipher or decipher call from a scene and logs the elapsed milliseconds and the
 * result. Both scripts pass their cipher call to Timed as a lambda, and the registration at the
 * end exposes their fields and methods by name. AESTest chains its steps: Encry fills toDecry,
 * which Decry then reads. DESTest keeps no result, so its toDecry has to be set by hand.
 */
#include "framework/crypto/cipher_test_scripts.h"

#include "engine/core/clock/stopwatch.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/des_util.h"
#include "json/jtoken.h"

namespace ZPlugin::Security {

namespace {

template <class Fn>
std::string Timed(Fn fn) {
    Engine::Stopwatch watch = Engine::Stopwatch::StartNew();
    std::string result = fn();
    // Stopped before logging, so the cost of the log lines is not in the figure.
    watch.Stop();
    if (Engine::Log::Enabled()) {
        Engine::Log::Info(std::to_string(watch.ElapsedMilliseconds()));
        Engine::Log::Info(result);
    }
    return result;
}

}  // namespace

void AESTest::Encry() {
    toDecry = Timed([&] { return AESUtil::DefaultEncrypt(toEncry); });
}

void AESTest::Decry() {
    const std::string text = Timed([&] { return AESUtil::DefaultDecrypt(toDecry); });
    // The parsed object is dropped; the call matters only for failing on text that is not JSON.
    ZPlugin::Data::Json::JObject::Parse(text);
}

void DESTest::Encry() {
    Timed([&] { return DESUtil::Encrypt(toEncry, key, iv); });
}

void DESTest::Decry() {
    Timed([&] { return DESUtil::Decrypt(toDecry, key, iv); });
}

ENGINE_REFLECT(CipherTestScripts) {
    Engine::Class<AESTest, Engine::Behaviour>("ZPlugin.Security.AESTest")
        .Field("toEncry", &AESTest::toEncry)
        .Field("toDecry", &AESTest::toDecry)
        .Method("Encry", &AESTest::Encry, {})
        .Method("Decry", &AESTest::Decry, {});
    Engine::Class<DESTest, Engine::Behaviour>("ZPlugin.Security.DESTest")
        .Field("key", &DESTest::key)
        .Field("iv", &DESTest::iv)
        .Field("toEncry", &DESTest::toEncry)
        .Field("toDecry", &DESTest::toDecry)
        .Method("Encry", &DESTest::Encry, {})
        .Method("Decry", &DESTest::Decry, {});
}

}  // namespace ZPlugin::Security
