#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GXContext;
class PWLabel;

// One line of a label's text: where it starts and the characters it takes (in characters, not
// bytes), and the width it had to fill.
class HTLineFragment : public FNObject {
public:
    struct Range {
        std::uint32_t location = 0;
        std::uint32_t length = 0;
        bool operator==(const Range&) const = default;
    };

    static std::shared_ptr<HTLineFragment> fragmentWithIndexLengthLineWidth(std::uint32_t index, std::uint32_t length,
                                                                           float lineWidth);

    std::uint32_t index() const { return index_; }
    Range range() const { return range_; }
    float lineWidth() const { return lineWidth_; }
    std::string description() const override;

private:
    std::uint32_t index_ = 0;
    Range range_;
    float lineWidth_ = 0;
};

// The lines a label's text breaks into, in order.
class HTStringMetrics : public FNObject {
public:
    void addFragment(std::shared_ptr<HTLineFragment> fragment) { fragments_.push_back(std::move(fragment)); }
    std::vector<std::shared_ptr<HTLineFragment>> fragments() const { return fragments_; }
    std::size_t fragmentCount() const { return fragments_.size(); }
    auto begin() const { return fragments_.begin(); }
    auto end() const { return fragments_.end(); }
    std::string description() const override;

private:
    std::vector<std::shared_ptr<HTLineFragment>> fragments_;
};

// Breaks the label's text into the lines its frame and line count allow, the first line perhaps
// narrower than the rest (an icon label beside a badge); a word too wide for a line breaks by
// characters on every line but the last.
std::shared_ptr<HTStringMetrics> PWLabel_ht_stringMetricsForFirstLineWidth(const PWLabel& label, float firstLineWidth);
// Draws the label's text by those lines, one under another; the last line takes the rest of the text.
void PWLabel_ht_drawWithMetrics(const PWLabel& label, const HTStringMetrics& metrics, GXContext& context);
