#pragma once

#include "foundation/FNLocale.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Cuts a string into tokens of one unit, by the locale's rules (ICU's): words, or the segments
// between line-break opportunities (a word with the spaces and punctuation that follow it).
// Ranges are byte offsets into the UTF-8 string. Text that is not valid UTF-8 gives no tokens.
class FNStringTokenizer : public FNObject {
public:
    enum class Unit { Word, LineBreak };
    struct Range {
        std::size_t location = 0, length = 0;
        bool operator==(const Range&) const = default;
    };

    FNStringTokenizer(std::string string, Unit unit, std::shared_ptr<FNLocale> locale = nullptr);

    const std::vector<Range>& tokenRanges() const { return ranges_; }
    std::size_t numberOfTokens() const { return ranges_.size(); }

private:
    std::vector<Range> ranges_;
};
