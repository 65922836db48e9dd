/*
 * Turns a text into a QR texture and shows it in a dialog on the menu stack. `Show` encodes before
 * it opens anything and parks the texture with its text in two static slots. The dialog then gets
 * the url through `OnUIShowArgs`, and `SetData` takes the parked texture when the texts match or
 * encodes afresh when they do not.
 */
#include "screens/dialogs/qr_code_dialog.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/any_args.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "screens/boot/mod_menu.h"
#include "ui/qr/qr_generator.h"

std::shared_ptr<Engine::Texture2D> QRCodeDialog::Encode(std::string_view text,
                                                        std::string_view who) {
    // The limit counts bytes, not characters: 1024 passes, 1025 fails, and a character of three
    // UTF-8 bytes counts three times.
    if (text.size() > MAX_TEXT_BYTES) {
        Engine::Log::Error(std::string(who) + ": a QR code text of " + std::to_string(text.size()) +
                           " bytes is over 1024 bytes");
        return nullptr;
    }
    try {
        auto code = ZPlugin::QR::QRGenerator::EncodeString(text, Engine::Color::Black(),
                                                           Engine::Color::White());
        code->filterMode = Engine::FilterMode::Point;
        return code;
    } catch (const ZPlugin::QR::QRCodeException& e) {
        Engine::Log::Error(std::string(who) + ": " + e.what());
        return nullptr;
    }
}

void QRCodeDialog::Show(const std::string& url) {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("QRCodeDialog.Show: no ModMenu to open the dialog on");
        return;
    }
    std::shared_ptr<Engine::Texture2D> code = Encode(url, "QRCodeDialog.Show");
    if (!code) return;
    // Filled before `Overlay`, since a dialog shown during that call looks here. One shown after
    // it finds the slots cleared and encodes the url itself.
    pendingText_ = url;
    pendingCode_ = std::move(code);
    menu->Overlay(std::vector<std::string>{"UI/AlphaBg", std::string(ITEM_NAME)},
                  Engine::PackArgs(url));
    pendingCode_.reset();
    pendingText_.clear();
}

void QRCodeDialog::OnUIShowArgs(std::string url) {
    SetData(url);
}

void QRCodeDialog::SetData(const std::string& url) {
    std::shared_ptr<Engine::Texture2D> code;
    if (pendingCode_ && pendingText_ == url)
        code = std::exchange(pendingCode_, nullptr);
    else
        code = Encode(url, "QRCodeDialog.SetData");
    // A null code from a failed `Encode` is set too, so the picture of an earlier url does not
    // stay.
    if (Engine::UI::RawImage* image = imgQRCode.Get()) image->SetTexture(code);
}

ENGINE_REFLECT(QRCodeDialog) {
    Engine::Class<QRCodeDialog, ZUI::UIBehaviour>("QRCodeDialog")
        .Field("imgQRCode", &QRCodeDialog::imgQRCode)
        .ShowArgs(&QRCodeDialog::OnUIShowArgs, {"url"});
}
