// Web-form fields whose values (and, with AddFieldAESAll, names) travel as
// Base64 AES text under the default key asset.
#pragma once

#include <string_view>

namespace Engine {
class WebForm;
}

namespace ZPlugin::Security {

struct WebFormAESExtention {
    /// Adds `name` = the AES text of `value`.
    static void AddFieldAES(Engine::WebForm& form, std::string_view name, std::string_view value);
    /// Adds the AES text of `name` = the AES text of `value`.
    static void AddFieldAESAll(Engine::WebForm& form, std::string_view name,
                               std::string_view value);
};

}  // namespace ZPlugin::Security
