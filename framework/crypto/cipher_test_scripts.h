// Scripts for manual checks of the ciphers from a scene: each times one
// operation and logs the milliseconds and the result. Nothing in the game
// calls them; their lines are optional diagnostics, written only while the
// `Log` setting is on.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace ZPlugin::Security {

class AESTest : public Engine::Behaviour {
public:
    std::string toEncry;
    std::string toDecry;

    /// Enciphers `toEncry` with the default key into `toDecry`.
    void Encry();
    /// Deciphers `toDecry` and parses the text as a JSON object.
    void Decry();
};

class DESTest : public Engine::Behaviour {
public:
    std::string key;
    std::string iv;
    std::string toEncry;
    std::string toDecry;

    void Encry();
    void Decry();
};

}  // namespace ZPlugin::Security
