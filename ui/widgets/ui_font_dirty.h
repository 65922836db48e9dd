// One per application: keeps a node for every font whose glyph texture was rebuilt, marked
// until the end of the frame. Our UI toolkit re-meshes the texts of a rebuilt font by itself,
// so there is no rebuild operation to call and the late step does nothing; the nodes still show
// which fonts were rebuilt. A second instance destroys its own object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/ui/font.h"

class UIFontDirty : public Engine::Behaviour {
public:
    class FontUpdateNode {
    public:
        explicit FontUpdateNode(const Engine::UI::Font* font);
        bool m_FontTextureRebuilt = false;
        /// The font's identity, as the rebuild event gives it; never dereferenced here.
        const Engine::UI::Font* m_FontRebuilt = nullptr;

        const Engine::UI::Font* font() const { return m_FontRebuilt; }
        /// The mark is set and there is a font.
        bool NeedUpdate() const { return m_FontTextureRebuilt && m_FontRebuilt; }
        void Validate() { m_FontTextureRebuilt = m_FontRebuilt != nullptr; }
        void Invalidate() { m_FontTextureRebuilt = false; }
    };

    /// The toolkit's rebuild of every text of one font; empty here (the toolkit does it).
    std::function<void(const Engine::UI::Font&)> m_RebuildForFont;
    std::vector<FontUpdateNode> m_FontUpdateList;
    /// The live instance (a dead handle reads null).
    static Engine::Ref<UIFontDirty> m_Instance;

    std::string TypeName() const override { return "UIFontDirty"; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnFontTextureRebuilt(const Engine::UI::Font* font);
    Engine::Delegate<const Engine::UI::Font*>::Token mToken = 0;
};
