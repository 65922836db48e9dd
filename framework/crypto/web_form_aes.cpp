/*
 * Enciphers a field's value, and in the second form its name too, before adding it to the form.
 * Enciphering comes first, so if it throws, the form gains no field.
 */
#include "framework/crypto/web_form_aes.h"

#include "engine/net/web_request.h"
#include "framework/crypto/aes_util.h"

namespace ZPlugin::Security {

void WebFormAESExtention::AddFieldAES(Engine::WebForm& form, std::string_view name,
                                      std::string_view value) {
    form.AddField(std::string(name), AESUtil::DefaultEncrypt(value));
}

void WebFormAESExtention::AddFieldAESAll(Engine::WebForm& form, std::string_view name,
                                         std::string_view value) {
    form.AddField(AESUtil::DefaultEncrypt(name), AESUtil::DefaultEncrypt(value));
}

}  // namespace ZPlugin::Security
