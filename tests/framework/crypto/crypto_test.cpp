// Known answers below were cross-checked once against the openssl command
// line (enc -nopad with zero-padded input for AES, enc -des-cbc with the
// legacy provider for DES, md5sum for MD5).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/net/web_request.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/cipher_file_util.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"
#include "framework/crypto/md5_util.h"
#include "framework/crypto/web_form_aes.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Security;

namespace {

// Lengths matter here: the AES keys are 16 and 32 bytes, the AES IV is 16 bytes with either key,
// and the DES key and IV are 8 bytes. The error tests below get their bad material by being longer
// or shorter than these.
constexpr std::string_view kAes128 = "0123456789abcdef";
constexpr std::string_view kAes256 = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kAesIv = "fedcba9876543210";
constexpr std::string_view kDesKey = "12345678";
constexpr std::string_view kDesIv = "abcdefgh";

// Swaps the key-asset loader for an in-memory map for one test.
class KeyAssets {
public:
    // The loader keeps a pointer to this object and reads assets_ on every call, so the object has
    // to stay where it was built until the destructor has replaced the loader. An unknown name
    // yields nullopt, which the key classes report as KeyAssetMissing.
    explicit KeyAssets(std::map<std::string, KeyMaterial, std::less<>> assets) : assets_(assets) {
        SetKeyAssetLoader([this](std::string_view name) -> std::optional<KeyMaterial> {
            auto it = assets_.find(name);
            if (it == assets_.end()) return std::nullopt;
            return it->second;
        });
    }
    // An empty loader takes the place of the lambda before assets_ goes away; otherwise a later
    // key lookup would read a destroyed map. It does not bring back an earlier loader, so two live
    // instances must not overlap: the end of the inner one would also cut off the outer one.
    ~KeyAssets() { SetKeyAssetLoader({}); }

private:
    // The transparent comparator lets find() take the loader's string_view directly; with the
    // default comparator the lookup would not compile without building a std::string first.
    std::map<std::string, KeyMaterial, std::less<>> assets_;
};

}  // namespace

TEST(AESUtil, KnownAnswersAndRoundTrips) {
    struct Case {
        std::string_view key;
        std::string plain;
        std::string_view base64;
    };
    // Zero padding fills up to the next 16-byte block and adds nothing to a full one. The 19-byte
    // JSON row therefore becomes 32 bytes, or 44 Base64 characters, while the empty row has no
    // block at all and stays empty in both directions.
    const Case cases[] = {
        {kAes128, "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
        {kAes128, "0123456789abcdef", "ZXXPazdHnZIVM3/5dn/nhg=="},  // a whole block: no padding
        {kAes256, R"({"coin":100,"lv":7})", "WX/wa5IsfGUrX923bH/Hye2OdaBySHZHaz2QXQxBXTk="},
        {kAes128, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(AESUtil::Encrypt(c.plain, c.key, kAesIv), c.base64);
        EXPECT_EQ(AESUtil::Decrypt(c.base64, c.key, kAesIv), c.plain);
    }
    // Lengths: 16 bytes stay one block, 17 take two.
    EXPECT_EQ(AESUtil::Encrypt(std::string(16, 'x'), kAes128, kAesIv).size(), 24u);
    // 17 bytes are padded to 32, and Base64 writes 4 characters for every started group of 3
    // bytes: 11 groups, 44 characters. For 16 bytes it is 6 groups, 24 characters.
    EXPECT_EQ(AESUtil::Encrypt(std::string(17, 'x'), kAes128, kAesIv).size(), 44u);
    // Checks that multi-byte characters pass through as plain bytes. The text is 15 bytes long, so
    // one zero is added and cut again; UTF-8 text such as this contains no zero byte that could be
    // lost with it.
    const std::string utf8 = "中文 text ✓";
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(utf8, kAes256, kAesIv), kAes256, kAesIv), utf8);
}

TEST(AESUtil, ByteFormsCarryBase64Text) {
    // The zero in the middle has to survive, since decryption cuts zeros from the end alone.
    const Bytes plain = {1, 2, 3, 0, 4};
    // The span overload returns the characters of the Base64 text as bytes, not raw ciphertext.
    // DESUtil's span overload differs here, so the two are not interchangeable when the result is
    // stored.
    const Bytes sealed = AESUtil::Encrypt(std::span<const std::uint8_t>(plain), kAes128, kAesIv);
    const std::string asText(sealed.begin(), sealed.end());
    // The explicit length of 5 is needed: a string_view made from the bare literal would stop at
    // the embedded zero after three bytes.
    EXPECT_EQ(asText,
              AESUtil::Encrypt(std::string_view("\x01\x02\x03\x00\x04", 5), kAes128, kAesIv));
    EXPECT_EQ(AESUtil::Decrypt(std::span<const std::uint8_t>(sealed), kAes128, kAesIv), plain);
}

TEST(AESUtil, TrailingZerosAreCutAndZeroPlaintextComesBackEmpty) {
    // Zeros that belong to the plaintext look the same as padding, so four bytes go in and two
    // come out. Binary data that may end in zero bytes does not survive this format.
    const std::string withNuls("ab\0\0", 4);
    EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(withNuls, kAes128, kAesIv), kAes128, kAesIv), "ab");
    // All-zero plaintext used to have no last byte to keep: it is simply empty.
    for (std::size_t n : {1u, 16u, 32u}) {
        // Covers part of a block, one full block and two. At 16 and 32 no padding is added, so
        // what gets cut is the plaintext itself, right down to nothing.
        const std::string zeros(n, '\0');
        EXPECT_EQ(AESUtil::Decrypt(AESUtil::Encrypt(zeros, kAes128, kAesIv), kAes128, kAesIv), "");
    }
}

TEST(AESUtil, BadInputAndMaterialAreClearErrors) {
    // Valid ciphertext, so that the key and IV rows can fail on nothing but their key or IV.
    const std::string good = AESUtil::Encrypt("hello", kAes128, kAesIv);
    struct Case {
        std::string_view what, data, key, iv;
    };
    // The first two rows fail at different stages: "%%%%" has a valid Base64 length but characters
    // outside the alphabet, while "AAAA" decodes well to 3 bytes, which is not a multiple of 16.
    const Case cases[] = {
        {"not Base64", "%%%%", kAes128, kAesIv},
        {"not whole blocks", "AAAA", kAes128, kAesIv},
        {"key of 15", good, kAes128.substr(1), kAesIv},
        {"key of 20", good, "01234567890123456789", kAesIv},
        {"IV of 8", good, kAes128, "01234567"},
        {"empty key", good, "", kAesIv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(AESUtil::Decrypt(c.data, c.key, c.iv), CryptoError);
    }
    EXPECT_THROW(AESUtil::Encrypt("x", "short", kAesIv), CryptoError);
    // A wrong key is not detectable with zero padding: garbage, no error.
    EXPECT_NE(AESUtil::Decrypt(good, "fedcba9876543210", kAesIv), "hello");
}

// DES differs from the AES helper in its padding: some is added even to an empty or block-aligned
// input and it is checked on decryption. "hello world" is 11 bytes, padded to 16, hence 24 Base64
// characters.
TEST(DESUtil, KnownAnswersRoundTripsAndErrors) {
    EXPECT_EQ(DESUtil::Encrypt("hello world", kDesKey, kDesIv), "ty0NyelDOwNz+5xzc+7k0Q==");
    EXPECT_EQ(DESUtil::Encrypt("", kDesKey, kDesIv), "WCm8Y3ZhCYk=");  // one padding block
    EXPECT_EQ(DESUtil::Decrypt("ty0NyelDOwNz+5xzc+7k0Q==", kDesKey, kDesIv), "hello world");
    EXPECT_EQ(DESUtil::Decrypt("WCm8Y3ZhCYk=", kDesKey, kDesIv), "");

    // Byte forms are raw ciphertext.
    const Bytes plain = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Nine bytes need a second 8-byte block, giving 16. The leading zero in the input shows that
    // the byte form does not treat its data as a C string.
    const Bytes raw = DESUtil::Encrypt(std::span<const std::uint8_t>(plain), kDesKey, kDesIv);
    EXPECT_EQ(raw.size(), 16u);
    EXPECT_EQ(DESUtil::Decrypt(std::span<const std::uint8_t>(raw), kDesKey, kDesIv), plain);

    // With this wrong key the decrypted padding does not check out, so the mismatch is reported,
    // where AES above returns garbage.
    EXPECT_THROW(DESUtil::Decrypt("ty0NyelDOwNz+5xzc+7k0Q==", "87654321", kDesIv), CryptoError);
    EXPECT_THROW(DESUtil::Decrypt("not base64!", kDesKey, kDesIv), CryptoError);
    // Good Base64, but its 3 bytes are not a whole 8-byte block. The two lines after it use a key
    // one byte short and an IV one byte long; neither is stretched or truncated to fit.
    EXPECT_THROW(DESUtil::Decrypt("AAAA", kDesKey, kDesIv), CryptoError);
    EXPECT_THROW(DESUtil::Encrypt("x", "1234567", kDesIv), CryptoError);
    EXPECT_THROW(DESUtil::Encrypt("x", kDesKey, "abcdefghi"), CryptoError);
}

TEST(MD5Util, DigestsFilesAndCaseInsensitiveCompare) {
    EXPECT_EQ(MD5Util::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Util::GetMD5("abc"), "9098b617171e5464c43a69093fed6963");
    // The digest covers the UTF-8 bytes of the string, so a source file saved in another encoding
    // would break this line.
    EXPECT_EQ(MD5Util::GetMD5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    const Bytes abc = {'a', 'b', 'c'};
    EXPECT_EQ(MD5Util::GetMD5(std::span<const std::uint8_t>(abc)), MD5Util::GetMD5("abc"));

    FrameworkTest::TempDir temp;
    const auto path = temp / "md5_util_test.bin";
    { std::ofstream(path, std::ios::binary) << "abc"; }
    // The temporary stream is already destroyed, so the three bytes are flushed and closed before
    // the file is hashed.
    EXPECT_EQ(MD5Util::GetMD5ForFile(path), "9098b617171e5464c43a69093fed6963");
    std::filesystem::remove(path);
    // A missing file must throw; hashing it as empty would return the valid-looking digest of "".
    EXPECT_THROW(MD5Util::GetMD5ForFile(path), Engine::FileError);

    EXPECT_TRUE(MD5Util::EqualIgnoreCase("900150983CD24FB0D6963F7D28E17F72",
                                         "9098b617171e5464c43a69093fed6963"));
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abd"));
    // A shared prefix is not enough: the lengths have to match as well.
    EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abcd"));
}

TEST(KeyAsset, DefaultOperationsAndStartupCheck) {
    {
        // The default operations look up exactly these two asset names. The enclosing block ends
        // this loader's life before the bad sets below install theirs.
        KeyAssets assets({{"AESKey", {std::string(kAes128), std::string(kAesIv)}},
                          {"DESKey", {std::string(kDesKey), std::string(kDesIv)}}});
        EXPECT_EQ(CheckKeyAssets(), "");
        EXPECT_EQ(AESKey::DefaultKey(), kAes128);
        EXPECT_EQ(DESKey::DefaultIV(), kDesIv);
        EXPECT_EQ(AESUtil::DefaultEncrypt("hello"), "HtsO5gRwNQBua8vlXwDMMQ==");
        EXPECT_EQ(AESUtil::DefaultDecrypt("HtsO5gRwNQBua8vlXwDMMQ=="), "hello");
        EXPECT_EQ(DESUtil::DefaultDecrypt(DESUtil::DefaultEncrypt("hi")), "hi");
    }
    struct Case {
        std::string_view what;
        std::map<std::string, KeyMaterial, std::less<>> assets;
    };
    // Each row spoils one thing: a missing asset, a 5-byte AES IV, a 9-byte DES key. The startup
    // check has to look at both assets and at their lengths, not just at whether they load.
    const Case bad[] = {
        {"no DES key", {{"AESKey", {std::string(kAes128), std::string(kAesIv)}}}},
        {"short AES IV",
         {{"AESKey", {std::string(kAes128), "short"}},
          {"DESKey", {std::string(kDesKey), std::string(kDesIv)}}}},
        {"long DES key",
         {{"AESKey", {std::string(kAes128), std::string(kAesIv)}},
          {"DESKey", {"123456789", std::string(kDesIv)}}}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        KeyAssets assets(c.assets);
        const std::string error = CheckKeyAssets();
        EXPECT_NE(error, "");
        // The startup error must fit on one line, without a line break even at the end.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // A loader is installed but finds nothing, so the default operations throw instead of working
    // with an empty key.
    KeyAssets none({});
    EXPECT_THROW(AESUtil::DefaultEncrypt("x"), KeyAssetMissing);
    EXPECT_THROW(DESKey::DefaultKey(), KeyAssetMissing);
}

TEST(CipherFileUtil, FilesHoldTheDocumentedForms) {
    FrameworkTest::TempDir temp;
    const auto& dir = temp.Path();
    const Bytes bytes = {9, 8, 7};

    AESFileUtil::WriteAllBytes(dir / "a.bin", bytes, kAes128, kAesIv);
    std::ifstream aes(dir / "a.bin");
    std::string aesText((std::istreambuf_iterator<char>(aes)), {});
    // Three bytes are padded to one 16-byte block. Decoding the file's content directly pins the
    // format on disk, which a round trip through the same class could not do.
    EXPECT_EQ(Base64::Decode(aesText).size(), 16u);  // Base64 text, one block
    EXPECT_EQ(AESFileUtil::ReadAllBytes(dir / "a.bin", kAes128, kAesIv), bytes);
    AESFileUtil::WriteAllText(dir / "a.txt", "progress", kAes128, kAesIv);
    EXPECT_EQ(AESFileUtil::ReadAllText(dir / "a.txt", kAes128, kAesIv), "progress");

    DESFileUtil::WriteAllBytes(dir / "d.bin", bytes, kDesKey, kDesIv);
    // PKCS-style reasoning is not needed to read this: three bytes fill up to one 8-byte block,
    // and Base64 would have made the file 12 bytes long.
    EXPECT_EQ(std::filesystem::file_size(dir / "d.bin"), 8u);  // raw ciphertext
    EXPECT_EQ(DESFileUtil::ReadAllBytes(dir / "d.bin", kDesKey, kDesIv), bytes);

    // Without an AES entry, this also shows that the DES file defaults depend on the DES asset
    // alone.
    KeyAssets assets({{"DESKey", {std::string(kDesKey), std::string(kDesIv)}}});
    { std::ofstream(dir / "plain.txt") << "{\"a\":1}"; }
    DESFileUtil::DefaultEncrypt(dir / "plain.txt", dir / "sealed.txt");
    EXPECT_EQ(DESFileUtil::DefaultRead(dir / "sealed.txt"), "{\"a\":1}");
    DESFileUtil::DefaultDecrypt(dir / "sealed.txt", dir / "back.txt");
    std::ifstream back(dir / "back.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), {}), "{\"a\":1}");
    // A missing file surfaces as the file system's error, so callers can tell it from damaged
    // content.
    EXPECT_THROW(DESFileUtil::DefaultRead(dir / "missing.txt"), Engine::FileError);
}

TEST(KeyAsset, ShippedDevelopmentKeysPassTheStartupCheck) {
    // Clears any in-memory loader so that the keys come from the assets folder set on the next
    // line. That path is built from the source directory, which keeps the test independent of the
    // working directory.
    SetKeyAssetLoader({});
    Engine::DataPaths::SetAssetsPath(std::filesystem::path(PARKING_SOURCE_DIR) / "assets");
    EXPECT_EQ(CheckKeyAssets(), "");
    EXPECT_EQ(AESKey::DefaultKey().size(), 16u);
    EXPECT_EQ(DESKey::DefaultIV().size(), 8u);
    EXPECT_THROW(AESKey::Key("NoSuchKey"), KeyAssetMissing);
    // The asset's JSON shape is checked.
    EXPECT_EQ(ParseKeyAsset(R"({"key":"k","iv":"i","note":"x"})").iv, "i");
    // Both members are required and must be strings, and the root must be an object; an extra
    // member such as "note" above is ignored.
    EXPECT_THROW(ParseKeyAsset(R"({"key":"k"})"), CryptoError);
    EXPECT_THROW(ParseKeyAsset(R"({"key":1,"iv":"i"})"), CryptoError);
    EXPECT_THROW(ParseKeyAsset("[]"), CryptoError);
    EXPECT_THROW(ParseKeyAsset("{"), CryptoError);
}

TEST(WebFormAES, FieldsCarryAesTextOfNameAndValue) {
    KeyAssets assets({{"AESKey", {std::string(kAes128), std::string(kAesIv)}}});
    Engine::WebForm form;
    WebFormAESExtention::AddFieldAES(form, "user", "hello");
    // AddFieldAES leaves the field name readable, AddFieldAESAll encrypts it too. Using "hello"
    // for both name and value gives the same text twice, because a fixed key and IV make the
    // result repeatable.
    WebFormAESExtention::AddFieldAESAll(form, "hello", "hello");
    ASSERT_EQ(form.Fields().size(), 2u);
    EXPECT_EQ(form.Fields()[0],
              std::make_pair(std::string("user"), std::string("HtsO5gRwNQBua8vlXwDMMQ==")));
    EXPECT_EQ(form.Fields()[1].first, "HtsO5gRwNQBua8vlXwDMMQ==");
    EXPECT_EQ(form.Fields()[1].second, "HtsO5gRwNQBua8vlXwDMMQ==");
}
