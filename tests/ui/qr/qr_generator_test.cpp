/*
 * Checks generated QR textures at three levels: the picture's side for a given text, the colour of
 * chosen pixels, and the text an outside decoder reads from the saved PNG. Text that exceeds the
 * code's capacity or the texture limit must raise QRCodeException. Pixel checks go through BlockIs
 * and Same, while the round trip writes files for Decode.
 */
#include "ui/qr/qr_generator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/ui/qr/zbar_decode.h"

extern char** environ;

namespace {

using QRTest::Decode;
using ZPlugin::QR::ErrorCorrectionLevel;
using ZPlugin::QR::QRCodeException;
using ZPlugin::QR::QRGenerator;

constexpr int kModule = QRGenerator::PIXELS_PER_MODULE;

bool Same(Engine::Color32 a, Engine::Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// Every pixel of a 20 x 20 block, given by its top-left corner in image coordinates (y down).
bool BlockIs(const Engine::Texture2D& t, int x, int yFromTop, Engine::Color32 c) {
    // Texture rows count up from the bottom, so y is flipped. On a side of 580, yFromTop 80 starts
    // at row 579 - 80 = 499 and the block continues downwards from there.
    for (int dy = 0; dy < kModule; ++dy)
        for (int dx = 0; dx < kModule; ++dx)
            if (!Same(t.GetPixel32(x + dx, t.height() - 1 - (yFromTop + dy)), c)) return false;
    return true;
}

// A version v code has 17 + 4v modules a side, plus 4 quiet ones at each end, at 20 pixels each.
// Version 1 gives (21 + 8) * 20 = 580, version 2 gives 660 and version 3 gives 740. The texts sit
// at or just past a capacity, so a wrong choice of segment mode changes the side.
TEST(QRGenerator, SideFollowsTheVersionOfOneSegment) {
    struct Case {
        std::string text;
        int side;
    } cases[] = {
        {"", 580},                           // no segment: version 1
        {"http://a.cn/x?q=1", 580},          // 17 bytes: version 1 at L
        {"http://a.cn/x?q=12", 660},         // 18 bytes: version 2
        {std::string(41, '7'), 580},         // numeric
        {std::string(41, 'x'), 740},         // the same length in bytes: version 3
        {"HTTP://PARKING.EXAMPLE/A1", 580},  // 25 alphanumeric characters
        {"http://parking.example/a1", 660},  // the same in lower case goes as bytes
    };
    for (const Case& c : cases) {
        auto t = QRGenerator::EncodeString(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->width(), c.side) << c.text;
        EXPECT_EQ(t->height(), c.side) << c.text;
    }
}

TEST(QRGenerator, QuietZoneCornersAndFindersReadUpright) {
    // Every channel differs and light is half transparent, so swapped channels, exchanged colours
    // or a dropped alpha would show.
    const Engine::Color32 dark(10, 20, 30, 255), light(250, 240, 200, 128);
    auto t = QRGenerator::EncodeString(
        "https://help.parking.example/faq?id=42", Engine::Color(10 / 255.f, 20 / 255.f, 30 / 255.f),
        Engine::Color(250 / 255.f, 240 / 255.f, 200 / 255.f, 128 / 255.f), ErrorCorrectionLevel::M);
    ASSERT_TRUE(t);
    const int s = t->width();
    const int band = 4 * kModule;
    // The 80 px band on every edge is light.
    for (int i = 0; i < s; ++i) {
        // Sampling every 7th pixel of depth still lands in each of the band's four 20-pixel
        // modules.
        for (int d = 0; d < band; d += 7) {
            ASSERT_TRUE(Same(t->GetPixel32(i, d), light)) << i << "," << d;
            ASSERT_TRUE(Same(t->GetPixel32(i, s - 1 - d), light));
            ASSERT_TRUE(Same(t->GetPixel32(d, i), light));
            ASSERT_TRUE(Same(t->GetPixel32(s - 1 - d, i), light));
        }
    }
    EXPECT_TRUE(Same(t->GetPixel32(0, s - 1), light));  // image top-left
    EXPECT_TRUE(Same(t->GetPixel32(s - 1, 0), light));  // image bottom-right
    // The finders' outer rings: top-left, top-right and bottom-left, never bottom-right.
    EXPECT_TRUE(BlockIs(*t, band, band, dark));
    // The last module before the quiet zone: on a side of 740 it starts at 740 - 80 - 20 = 640.
    EXPECT_TRUE(BlockIs(*t, s - band - kModule, band, dark));
    EXPECT_TRUE(BlockIs(*t, band, s - band - kModule, dark));
    // Inside the top-left finder: its light ring, then its dark centre.
    EXPECT_TRUE(BlockIs(*t, band + kModule, band + kModule, light));
    // Across a finder's 7 modules, 0 is dark, 1 light, 2 to 4 dark, so offset 3 is the very
    // middle.
    EXPECT_TRUE(BlockIs(*t, band + 3 * kModule, band + 3 * kModule, dark));
}

TEST(QRGenerator, OverflowRaisesAndMakesNoTexture) {
    // 2953 bytes is the most that version 40 holds at level L, giving 185 * 20 = 3700 pixels. The
    // cases below are one byte over the limit of their level.
    EXPECT_EQ(QRGenerator::EncodeString(std::string(2953, 'a'))->width(), (177 + 8) * kModule);
    struct Case {
        std::size_t bytes;
        ErrorCorrectionLevel level;
        const char* message;
    } cases[] = {
        {2954, ErrorCorrectionLevel::L, "text too long for a QR code at level L: 2954 bytes"},
        {1274, ErrorCorrectionLevel::H, "text too long for a QR code at level H: 1274 bytes"},
    };
    for (const Case& c : cases) {
        // Declared outside the try so it can still be checked after the throw.
        std::shared_ptr<Engine::Texture2D> t;
        try {
            t = QRGenerator::EncodeString(std::string(c.bytes, 'a'), Engine::Color::Black(),
                                          Engine::Color::White(), c.level);
            ADD_FAILURE() << "no exception for " << c.bytes;
        } catch (const QRCodeException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(t);
    }
}

TEST(QRGenerator, SideAboveTheTextureLimitRaises) {
    const int before = Engine::MaxTextureSize();
    // 600 lies between version 1's 580 and version 2's 660, so the short text fits and the 36-byte
    // one does not.
    Engine::SetMaxTextureSize(600);
    EXPECT_EQ(QRGenerator::EncodeString("short")->width(), 580);
    EXPECT_THROW(QRGenerator::EncodeString("a longer text than version one holds"),
                 QRCodeException);
    // The limit is global. The checks above are non-fatal, so a failed comparison still reaches
    // this restore.
    Engine::SetMaxTextureSize(before);
}

TEST(QRGenerator, RoundTripThroughARealDecoder) {
    PlatformTest::TempFolder tmp;
    // The two fields differ only for "café": its é is two bytes in the UTF-8 text but is expected
    // back as the single Latin-1 byte E9. The Chinese text has no Latin-1 form and comes back as
    // UTF-8.
    struct Case {
        std::string text, bytes;
    } cases[] = {
        {"https://help.parking.example/account/find-password?lang=en",
         "https://help.parking.example/account/find-password?lang=en"},
        {"0123456789012345678901234567890", "0123456789012345678901234567890"},
        {"PARKING HELP: 24/7 $5 +1%", "PARKING HELP: 24/7 $5 +1%"},
        {"café", "caf\xE9"},
        {"停车帮助 https://help.parking.example/zh", "停车帮助 https://help.parking.example/zh"},
        {"", ""},
    };
    const ErrorCorrectionLevel levels[] = {ErrorCorrectionLevel::L, ErrorCorrectionLevel::M,
                                           ErrorCorrectionLevel::Q, ErrorCorrectionLevel::H};
    int k = 0;
    for (const Case& c : cases) {
        for (ErrorCorrectionLevel level : levels) {
            auto t = QRGenerator::EncodeString(c.text, Engine::Color::Black(),
                                               Engine::Color::White(), level);
            // The counter runs on across texts and levels, so each picture has its own file.
            const std::string file = (tmp / ("qr" + std::to_string(k++) + ".png")).string();
            Engine::FileSystem::WriteAllBytes(file, t->EncodeToPNG());
            std::optional<std::string> got = Decode(file);
            // Fatal, because the optional is dereferenced next.
            ASSERT_TRUE(got) << "not decoded: " << c.text << " at " << static_cast<int>(level);
            EXPECT_EQ(*got, c.bytes) << c.text << " at " << static_cast<int>(level);
        }
    }
}

}  // namespace
