#include "services/native/native_back_press.h"

#include "client/client.h"
#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"
#include "engine/reflect/reflect.h"
#include "services/native/native_module.h"

namespace GameClient {

void NativeBackPress::Update() {
    if (!Engine::IsAndroid() || !Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) return;
    Client* client = Client::Ins();
    if (client != nullptr && client->Native != nullptr) client->Native->Quit();
}

ENGINE_REFLECT(NativeBackPressTypes) {
    Engine::Class<NativeBackPress, Engine::Behaviour>("GameClient.NativeBackPress");
}

}  // namespace GameClient
