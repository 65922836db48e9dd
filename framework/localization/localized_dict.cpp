#include "framework/localization/localized_dict.h"

#include "engine/core/log.h"
#include "engine/platform/asset.h"
#include "framework/localization/l_resources.h"
#include "framework/localization/localized_util.h"
#include "json/jtoken.h"

namespace ZPlugin::Localization {

using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JToken;
using ZPlugin::Data::Json::JType;

LocalizedDict& LocalizedDict::Ins() {
    static LocalizedDict instance;
    return instance;
}

void LocalizedDict::Load(std::string_view dictionaryPath) {
    std::shared_ptr<const Engine::TextAsset> asset;
    try {
        asset = LResources::Load<Engine::TextAsset>(dictionaryPath);
    } catch (const std::exception& e) {
        Engine::Log::Error("text table " + std::string(dictionaryPath) + ": " + e.what());
        return;
    }
    if (!asset) {
        Engine::Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
        return;
    }
    LoadText(dictionaryPath, asset->Text());
}

void LocalizedDict::LoadText(std::string_view category, std::string_view jsonText) {
    ZPlugin::Data::Json::JObjectPtr table;
    try {
        table = JObject::Parse(jsonText);
    } catch (const std::exception& e) {
        Engine::Log::Error("text table " + std::string(category) + " is not valid JSON (" +
                           e.what() + "); the table is skipped");
        return;
    }
    if (!table) {
        Engine::Log::Error("text table " + std::string(category) +
                           " is not a JSON object; the table is skipped");
        return;
    }
    auto& dict = Ins().Dict;
    for (auto it = table->begin(); it != table->end(); ++it) {
        const std::string& key = it.key();
        if ((*it)->Type() != JType::String) {
            Engine::Log::Error("text table " + std::string(category) + ": the value of key \"" +
                               key + "\" is not a string; the key is skipped");
            continue;
        }
        auto [slot, added] = dict.try_emplace(key);
        if (!added) Engine::Log::Error("发现重复的key" + key + ",将替换该key对应的值");
        slot->second = (*it)->AsString();
    }
}

void LocalizedDict::UnLoad() {
    Ins().Dict.clear();
}

std::string LocalizedDict::Localized(std::string_view key,
                                     std::span<const Engine::FormatArg> args) {
    const auto& dict = Ins().Dict;
    if (const auto it = dict.find(key); it != dict.end()) {
        // A placeholder the arguments do not cover is logged by the formatter,
        // which then hands back the text unformatted.
        std::string text =
            args.empty() ? it->second
                         : Engine::FormatArgs(Engine::NumberCulture::Current(), it->second, args);
        if (!text.empty()) return LocalizedUtil::RecoverNewLine(text);
    }
    Engine::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
    return std::string(key);
}

}  // namespace ZPlugin::Localization
