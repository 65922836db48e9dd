#include "client/word_filter_module.h"

#include <stdexcept>

#include "engine/core/text/text_util.h"
#include "engine/platform/asset.h"
#include "framework/resources/u_resources.h"

namespace GameClient {

namespace {

char16_t Fold(char16_t unit) {
    // Surrogates are not letters; everything else folds as its own code point.
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
    return static_cast<char16_t>(Engine::Text::FoldCase(static_cast<char32_t>(unit)));
}

std::u16string Folded(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = Fold(c);
    return out;
}

// The leftmost chain of the word's letters in `folded` with at most `deep`
// units between two letters; a chain broken by a wide gap is tried again from
// the unit after its first letter. Returns [first, last], or false.
bool FindChain(const std::u16string& folded, const std::u16string& word, int deep,
               std::size_t& first, std::size_t& last) {
    const std::size_t n = folded.size();
    std::size_t start = 0;
    while (start < n) {
        const std::size_t head = folded.find(word[0], start);
        if (head == std::u16string::npos) return false;
        std::size_t prev = head;
        bool complete = true;
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (prev + 1 >= n) return false;
            const std::size_t p = folded.find(word[i], prev + 1);
            if (p == std::u16string::npos) return false;  // no later start can find it either
            if (static_cast<long long>(p - prev) > static_cast<long long>(deep) + 1) {
                complete = false;
                break;
            }
            prev = p;
        }
        if (complete) {
            first = head;
            last = prev;
            return true;
        }
        start = head + 1;
    }
    return false;
}

}  // namespace

WordFilterModule::WordFilterModule() : self_(std::make_shared<WordFilterModule*>(this)) {}

WordFilterModule::~WordFilterModule() {
    *self_ = nullptr;
}

std::vector<std::string> WordFilterModule::SplitWords(std::string_view text) {
    std::vector<std::string> words = Engine::Text::Split(text, "\n");
    for (std::string& w : words)
        std::erase(w, '\r');
    return words;
}

void WordFilterModule::Ready() {
    std::weak_ptr<WordFilterModule*> weak = self_;
    ZPlugin::Update::UResources::LoadAsync(
        txtName, Engine::AssetTypeOf<Engine::Asset>(),
        [weak](std::shared_ptr<const Engine::Asset> asset) {
            auto self = weak.lock();
            if (!self || *self == nullptr) return;
            auto text = std::dynamic_pointer_cast<const Engine::TextAsset>(asset);
            if (text) (*self)->filterWords = SplitWords(text->Text());
        });
}

bool WordFilterModule::Filter(std::string_view content, std::string& result_str, int filter_deep,
                              bool check_only, bool bTrim, std::string_view replace_str) const {
    const std::u16string mask = Engine::Text::Utf8ToUtf16(replace_str);
    if (mask.size() != 1)
        throw std::invalid_argument("WordFilterModule::Filter: the mask must be one character");
    if (bTrim) content = Engine::Text::Trim(content);
    result_str = std::string(content);
    if (!filterWords) return false;

    std::u16string text = Engine::Text::Utf8ToUtf16(content);
    std::u16string folded = Folded(text);
    const char16_t foldedMask = Fold(mask[0]);
    bool found = false;
    for (const std::string& entry : *filterWords) {
        // The mask leaves the word (in any case), so a masked span never matches again.
        std::u16string word = Folded(Engine::Text::Utf8ToUtf16(entry));
        std::erase(word, foldedMask);
        if (word.empty()) continue;
        std::size_t first = 0, last = 0;
        while (FindChain(folded, word, filter_deep, first, last)) {
            if (check_only) return true;
            for (std::size_t i = first; i <= last; ++i) {
                text[i] = mask[0];
                folded[i] = foldedMask;
            }
            found = true;
        }
    }
    result_str = Engine::Text::Utf16ToUtf8(text);
    return found;
}

}  // namespace GameClient
