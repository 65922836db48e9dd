// Masks forbidden words in a text, such as a name a player typed. Matching is
// deliberately loose: the letters of a word are found in order, ignoring case
// (simple case folding), with at most `filter_deep` other characters between
// two letters, so spellings with single separators are caught. Positions, gaps
// and masks count UTF-16 code units. The word list is the text asset
// "WordFilter", one word per line, loaded when the client is ready.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/base_module.h"

namespace GameClient {

class WordFilterModule : public BaseModule {
public:
    static constexpr std::string_view txtName = "WordFilter";

    WordFilterModule();
    ~WordFilterModule() override;

    /// The word list; absent until the asset has loaded.
    std::optional<std::vector<std::string>> filterWords;

    /// True when at least one forbidden word was found; `result_str` gets the
    /// text with every found span masked (unchanged with `check_only`, which
    /// answers at the first hit). `replace_str` must be one character
    /// (std::invalid_argument otherwise).
    bool Filter(std::string_view content, std::string& result_str, int filter_deep = 1,
                bool check_only = false, bool bTrim = false,
                std::string_view replace_str = "*") const;

    /// The lines of a word list ("\n" separated, any "\r" removed).
    static std::vector<std::string> SplitWords(std::string_view text);

    void Init(Action cb) override { cb(); }
    /// Starts loading the word list.
    void Ready() override;
    void Destroy() override {}

private:
    // Lets a load that finishes after this module is gone find nothing to fill.
    std::shared_ptr<WordFilterModule*> self_;
};

}  // namespace GameClient
