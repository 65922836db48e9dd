// The client module of the Login slot: it chooses between the two ways of logging in. In the
// ordinary edition the app side logs the player in (its "init" answer may bring `LoginData`);
// in the account edition (`UseQuill`, or an account stored on this device) the game logs in to
// the account service itself, automatically at start-up.
#pragma once

#include "client/base_module.h"
#include "json/jtoken.h"
#include "services/native/native_delegate.h"

namespace GameClient {

class LoginModule : public BaseModule {
public:
    using LoginCallback = std::function<void(ZPlugin::Data::Json::JObjectPtr)>;

    /// The current login result, or null.
    ZPlugin::Data::Json::JObjectPtr LoginData;

    /// The start-up step: with an account edition, the automatic login before `cb`.
    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override;

    /// Account edition: the account form, whose closing hands `cb` the result or null;
    /// otherwise the app side's "login" with {"autoVisitor": isAuto}, its answer to `cb`.
    void Login(bool isAuto, LoginCallback cb);
    void Logout();
    void OpenUserCenter();
    /// The listener of the app side's "User.Logout": nothing to do.
    void DoLogout() {}

private:
    NativeDelegate::Token logoutToken_{};
    bool listening_ = false;
};

}  // namespace GameClient
