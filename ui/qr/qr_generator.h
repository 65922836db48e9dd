// QR codes as textures, for the TV edition, where web addresses are shown instead of opened.
// The only wrapper of the QR encoder (libqrencode) in the project.
//
// The whole text goes in one segment of one mode, ours to choose: numeric when every character
// is a digit, alphanumeric when every character is in the standard's 45-character set, else
// bytes (ISO-8859-1 when every code point has one, else UTF-8; text that is not UTF-8 goes as
// it is). The encoder picks the smallest version and the mask. The texture is square, 20 pixels
// a module, with a quiet zone of four light modules on every side, and reads upright.
#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/core/math/color.h"
#include "engine/render/texture.h"

namespace ZPlugin::QR {

/// The text does not fit a QR code at the level, or the code would exceed the texture limit.
class QRCodeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ErrorCorrectionLevel { L = 0, M = 1, Q = 2, H = 3 };

class QRGenerator {
public:
    /// Side of one module in texture pixels.
    static constexpr int PIXELS_PER_MODULE = 20;

    /// Level L, black on white.
    static std::shared_ptr<Engine::Texture2D> EncodeString(std::string_view text);
    /// Level L.
    static std::shared_ptr<Engine::Texture2D> EncodeString(std::string_view text,
                                                           Engine::Color darkColor,
                                                           Engine::Color lightColor);
    /// A new texture the caller owns, its pixels applied. Raises QRCodeException (and makes no
    /// texture) when the text is too long for the level; the message never carries the text.
    static std::shared_ptr<Engine::Texture2D> EncodeString(
        std::string_view text, Engine::Color darkColor, Engine::Color lightColor,
        ErrorCorrectionLevel errorCorrectionLevel);
};

}  // namespace ZPlugin::QR
