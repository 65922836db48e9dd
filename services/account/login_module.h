// The client module of the Login slot. For now it holds the login data that the app side's
// "init" answer brings; the logins themselves build on this class.
#pragma once

#include "client/base_module.h"
#include "json/jtoken.h"

namespace GameClient {

class LoginModule : public BaseModule {
public:
    /// The current login result, or null.
    ZPlugin::Data::Json::JObjectPtr LoginData;

    void Init(Action cb) override { cb(); }
    void Ready() override {}
    void Destroy() override {}
};

}  // namespace GameClient
