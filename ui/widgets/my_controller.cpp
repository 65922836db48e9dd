/*
 * Fills a shared list with random opaque colours and gives it to the scroller, which calls the
 * cell back with one element for each item it binds.
 */
#include "ui/widgets/my_controller.h"

#include <string>

#include "engine/core/random/random_stream.h"
#include "engine/reflect/reflect.h"

void MyController::Start() {
    auto colours = std::make_shared<SimpleScroller::DataList>();
    auto& random = Engine::Random::Cosmetic();
    for (int i = 0; i < count; ++i) {
        // Separate declarations fix the order of the draws; as constructor arguments their order
        // would be unspecified.
        const float r = random.Value(), g = random.Value(), b = random.Value();
        colours->emplace_back(Engine::Color(r, g, b, 1));
    }
    // `SetDatas` resets the grid only once the scroller's `Awake` has succeeded.
    if (auto* scroller = GetComponent<SimpleScroller>()) scroller->SetDatas(colours);
}

void MyCell::UpdateCell(SimpleViewHolder& holder, const std::any& data) {
    if (titleText) titleText->SetText(" Item " + std::to_string(holder.ItemIndex));
    // The pointer form of `any_cast` yields null for another type instead of throwing, so such an
    // element leaves the background unchanged.
    if (const auto* c = std::any_cast<Engine::Color>(&data); c && backgroundImage)
        backgroundImage->SetColor(*c);
}

ENGINE_REFLECT(MyController) {
    Engine::Class<MyController, Engine::Behaviour>("MyController")
        .Field("count", &MyController::count);
    Engine::Class<MyCell, Engine::Behaviour>("MyCell")
        .Field("titleText", &MyCell::titleText)
        .Field("backgroundImage", &MyCell::backgroundImage);
}
