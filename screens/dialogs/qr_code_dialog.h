// Shows a web address as a QR code (TV edition), in place of opening a browser on a device that
// has none: the account form's pages, the user centre and the app side's web view. The address
// is only displayed, so any text goes, up to 1024 bytes; a longer one or one the encoder refuses
// opens nothing and writes one error line (with its length, never the address: the user centre's
// carries a token). Closed by the stack's back action. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class Texture2D;
}
namespace Engine::UI {
class RawImage;
}

class QRCodeDialog : public ZUI::UIBehaviour {
public:
    static constexpr std::string_view ITEM_NAME = "UI/QRCodeDialog";
    /// The longest text shown as a code.
    static constexpr std::size_t MAX_TEXT_BYTES = 1024;

    Engine::Ref<Engine::UI::RawImage> imgQRCode;

    /// Overlays the menu stack with "UI/AlphaBg" and the dialog, arguments [url].
    static void Show(const std::string& url);
    void OnUIShowArgs(std::string url);
    /// `imgQRCode` shows a new code of `url`, drawn with point filtering.
    void SetData(const std::string& url);

    /// The code of `text`, point-filtered; null with one error line when it cannot be made.
    static std::shared_ptr<Engine::Texture2D> Encode(std::string_view text, std::string_view who);

private:
    // The code made by Show to test the address, used by the dialog it opens.
    static inline std::string pendingText_;
    static inline std::shared_ptr<Engine::Texture2D> pendingCode_;
};
