/*
 * Encodes `url` once, at start, so a later change to the field does not alter the image.
 */
#include "ui/qr/qr_code_demo.h"

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/image.h"
#include "ui/qr/qr_generator.h"

void QRCodeDemo::Start() {
    auto* image = GetComponent<Engine::UI::RawImage>();
    if (!image) {
        Engine::Log::Error("QRCodeDemo needs a RawImage on its object", this);
        return;
    }
    // Only QRCodeException is turned into a log entry; a std::bad_alloc from the encoder passes on
    // to the caller.
    try {
        image->SetTexture(ZPlugin::QR::QRGenerator::EncodeString(url));
    } catch (const ZPlugin::QR::QRCodeException& e) {
        Engine::Log::Error(std::string("QR code not made: ") + e.what(), this);
    }
}

ENGINE_REFLECT(QRCodeDemo) {
    Engine::Class<QRCodeDemo, Engine::Behaviour>("QRCodeDemo").Field("url", &QRCodeDemo::url);
}
