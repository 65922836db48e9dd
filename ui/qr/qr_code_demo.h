// Demo script: shows the QR code of `url` in the raw image on its object when it starts. A text
// too long for a code logs an error (without the text) and shows nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

class QRCodeDemo : public Engine::Behaviour {
public:
    std::string url;
    std::string TypeName() const override { return "QRCodeDemo"; }

protected:
    void Start() override;
};
