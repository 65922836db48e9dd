/*
 * Turns text into a square QR texture. The short overloads fill in the colours and level L; the
 * full one chooses a mode for the text, has libqrencode build the symbol, then paints each module
 * as a block of pixels. The encoder and size checks throw before the texture is created, so
 * refused text costs no texture.
 */
#include "ui/qr/qr_generator.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/core/text/text_util.h"

namespace ZPlugin::QR {

namespace {

// Counted on both sides: the smallest symbol, 21 modules wide, becomes 29 modules and so 580
// pixels.
constexpr int kQuietModules = 4;

bool IsAlphanumeric(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view(" $%*+-./:").find(c) != std::string_view::npos;
}

/// The one segment's mode and bytes.
struct Segment {
    QRencodeMode mode = QR_MODE_8;
    std::string bytes;
};

// Tries the modes from densest to loosest. Empty text leaves both flags true and comes out as
// numeric with no bytes, which the caller must not append.
Segment Choose(std::string_view text) {
    Segment s;
    s.bytes.assign(text);
    bool digits = true, alnum = true;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        alnum = alnum && IsAlphanumeric(c);
    }
    if (digits) {
        s.mode = QR_MODE_NUM;
    } else if (alnum) {
        s.mode = QR_MODE_AN;
    } else if (Engine::Text::IsValidUtf8(text)) {
        // Latin-1 spends one byte where UTF-8 spends two on U+0080 to U+00FF: "é" shrinks from C3
        // A9 to E9. Plain ASCII comes out unchanged.
        std::u32string cps = Engine::Text::Utf8ToUtf32(text);
        bool latin1 = true;
        for (char32_t cp : cps)
            latin1 = latin1 && cp <= 0xFF;
        if (latin1) {
            // The bytes are replaced only once every code point is known to fit, so a single
            // character above U+00FF leaves the UTF-8 copy whole.
            s.bytes.clear();
            for (char32_t cp : cps)
                s.bytes.push_back(static_cast<char>(cp));
        }
    }
    return s;
}

const char* LevelName(ErrorCorrectionLevel level) {
    switch (level) {
        case ErrorCorrectionLevel::L:
            return "L";
        case ErrorCorrectionLevel::M:
            return "M";
        case ErrorCorrectionLevel::Q:
            return "Q";
        case ErrorCorrectionLevel::H:
            return "H";
    }
    return "?";
}

// Memory from libqrencode has to go back through its own free functions; these deleters do that on
// every exit, thrown exceptions included.
struct InputDeleter {
    void operator()(QRinput* p) const { QRinput_free(p); }
};
struct CodeDeleter {
    void operator()(QRcode* p) const { QRcode_free(p); }
};

}  // namespace

std::shared_ptr<Engine::Texture2D> QRGenerator::EncodeString(std::string_view text) {
    return EncodeString(text, Engine::Color::Black(), Engine::Color::White());
}

std::shared_ptr<Engine::Texture2D> QRGenerator::EncodeString(std::string_view text,
                                                             Engine::Color darkColor,
                                                             Engine::Color lightColor) {
    return EncodeString(text, darkColor, lightColor, ErrorCorrectionLevel::L);
}

std::shared_ptr<Engine::Texture2D> QRGenerator::EncodeString(
    std::string_view text, Engine::Color darkColor, Engine::Color lightColor,
    ErrorCorrectionLevel errorCorrectionLevel) {
    // The cast relies on the enum's values 0 to 3 standing in the same order as the library's L,
    // M, Q, H.
    const auto level = static_cast<QRecLevel>(static_cast<int>(errorCorrectionLevel));
    std::unique_ptr<QRinput, InputDeleter> input(QRinput_new2(0, level));
    if (!input) throw std::bad_alloc();
    const Segment seg = Choose(text);
    // An empty segment is refused; no segment at all encodes as the smallest symbol.
    if (!seg.bytes.empty() &&
        QRinput_append(input.get(), seg.mode, static_cast<int>(seg.bytes.size()),
                       reinterpret_cast<const unsigned char*>(seg.bytes.data())) != 0) {
        throw QRCodeException("QR encoder refused the text (" + std::to_string(seg.bytes.size()) +
                              " bytes)");
    }
    // Cleared first because errno keeps its old value until something sets it; a stale ERANGE
    // would make another failure read as text too long.
    errno = 0;
    std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeInput(input.get()));
    if (!code) {
        if (errno == ERANGE) {
            throw QRCodeException(std::string("text too long for a QR code at level ") +
                                  LevelName(errorCorrectionLevel) + ": " +
                                  std::to_string(seg.bytes.size()) + " bytes");
        }
        if (errno == ENOMEM) throw std::bad_alloc();
        throw QRCodeException("QR encoder failed (" + std::to_string(seg.bytes.size()) + " bytes)");
    }

    const int n = code->width;
    const int modules = n + 2 * kQuietModules;
    const int side = modules * PIXELS_PER_MODULE;
    // The largest symbol is 177 modules wide, which gives (177 + 8) * 20 = 3700 pixels, so this
    // matters only where the limit is lower.
    if (side > Engine::MaxTextureSize()) {
        throw QRCodeException("QR code of " + std::to_string(side) +
                              " px exceeds the texture limit of " +
                              std::to_string(Engine::MaxTextureSize()) + " px");
    }

    const Engine::Color32 dark(darkColor), light(lightColor);
    auto texture =
        std::make_shared<Engine::Texture2D>(side, side, Engine::TextureFormat::RGBA32, false);
    // One pixel row per module row, written PIXELS_PER_MODULE times: the row stays in cache and
    // the texture's pixels are written once. Module row 0 is the top of the image.
    std::vector<Engine::Color32> row(static_cast<std::size_t>(side), light);
    for (int r = 0; r < modules; ++r) {
        for (int c = 0; c < modules; ++c) {
            // Shifts to symbol coordinates. In the quiet zone these fall below 0 or reach n, so
            // the range tests must come before the lookup in `data`, where only the lowest bit
            // tells dark from light.
            const int sr = r - kQuietModules, sc = c - kQuietModules;
            const bool isDark = sr >= 0 && sr < n && sc >= 0 && sc < n &&
                                (code->data[static_cast<std::size_t>(sr) * n + sc] & 1) != 0;
            std::fill_n(row.begin() + c * PIXELS_PER_MODULE, PIXELS_PER_MODULE,
                        isDark ? dark : light);
        }
        // Texture rows count from the bottom, so the order is flipped: with a side of 580, module
        // row 0 starts at pixel row 560 and row 28 at 0.
        const int bottom = side - PIXELS_PER_MODULE * (r + 1);
        for (int k = 0; k < PIXELS_PER_MODULE; ++k)
            texture->SetPixels32(0, bottom + k, side, 1, row);
    }
    texture->Apply();
    return texture;
}

}  // namespace ZPlugin::QR
