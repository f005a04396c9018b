#pragma once

#include "compositing/GXTextLayout.h"
#include "foundation/FNGeometry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PWColor;
class PWFont;
class PWImage;

// A picture set inline in styled text, in place of one object-replacement character: its bounds
// give its size, and its origin's height above the baseline (negative: below); a zero size takes
// the picture's own.
class PWTextAttachment {
public:
    PWTextAttachment(std::shared_ptr<PWImage> image, FNRect bounds = {}) : image_(std::move(image)), bounds_(bounds) {}

    const std::shared_ptr<PWImage>& image() const { return image_; }
    // The bounds as set, with the picture's size where none was set.
    FNRect bounds() const;

private:
    std::shared_ptr<PWImage> image_;
    FNRect bounds_;
};

// Where the lines of a text lie across its width (the numbering of the toolkit's alignments;
// natural is left here).
enum PWTextAlignment : long {
    PWTextAlignmentLeft = 0,
    PWTextAlignmentCenter = 1,
    PWTextAlignmentRight = 2,
    PWTextAlignmentJustified = 3,
    PWTextAlignmentNatural = 4,
};

// What a drawer does with text too long for its lines (the numbering of the toolkit's modes).
enum PWLineBreakMode : int {
    PWLineBreakByWordWrapping = 0,
    PWLineBreakByCharWrapping = 1,
    PWLineBreakByClipping = 2,
    PWLineBreakByTruncatingHead = 3,
    PWLineBreakByTruncatingTail = 4,
    PWLineBreakByTruncatingMiddle = 5,
};

// How the lines of a paragraph sit: extra room after each line, and bounds on a line's height
// (0: none); a line is as high as its fonts make it within them. An alignment or a line-break
// mode of its own holds for this paragraph over the drawer's.
struct PWParagraphStyle {
    double lineSpacing = 0;
    double maximumLineHeight = 0;
    double minimumLineHeight = 0;
    std::optional<PWTextAlignment> alignment{};
    std::optional<int> lineBreakMode{};
    bool operator==(const PWParagraphStyle&) const = default;
};

// What a stretch of styled text is set in; anything unset falls back to the drawer's own.
struct PWTextAttributes {
    std::shared_ptr<PWFont> font{};
    std::shared_ptr<PWColor> color{};
    std::optional<double> baselineOffset{};
    std::optional<PWParagraphStyle> paragraphStyle{};
    std::shared_ptr<PWTextAttachment> attachment{};
};

// What measuring styled text reports beside its box: where its first and last baselines lie
// below its top, and how many lines it took.
struct PWStringDrawingContext {
    double firstBaselineOffset = 0;
    double lastBaselineOffset = 0;
    int numberOfLineFragments = 0;
};

// Text with attributes over stretches of it. Ranges count UTF-16 code units, as date and number
// formatting report them; the runs always cover the whole text, one after another.
class PWAttributedString {
public:
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        PWTextAttributes attributes{};
    };

    explicit PWAttributedString(std::string string, PWTextAttributes attributes = {});
    // The object-replacement character, carrying the attachment.
    static PWAttributedString attributedStringWithAttachment(std::shared_ptr<PWTextAttachment> attachment);
    static constexpr const char* kAttachmentCharacter = "\uFFFC";

    // Adds the other text and its runs at the end.
    void appendAttributedString(const PWAttributedString& other);

    const std::string& string() const { return string_; }
    // In UTF-16 code units.
    std::size_t length() const { return length_; }
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a code unit (the last run's past the end).
    const PWTextAttributes& attributesAtIndex(std::size_t index) const;

    // Replaces the attributes over the range, clipped to the text.
    void setAttributes(const PWTextAttributes& attributes, std::size_t location, std::size_t length);
    // Sets the given attributes over the range, clipped to the text, keeping the others there.
    void addAttributes(const PWTextAttributes& attributes, std::size_t location, std::size_t length);

    // The text of the range (UTF-16 code units, clipped to the text) with its runs.
    PWAttributedString attributedSubstringFromRange(std::size_t location, std::size_t length) const;
    // The paragraphs as ranges of UTF-16 code units, each with the break that ends it; one empty
    // range for no text.
    std::vector<std::pair<std::size_t, std::size_t>> paragraphRanges() const;

    // What the text engine draws: the runs over the font, colour and line count given, the
    // attachments as their pictures; each paragraph takes the style of its first character.
    GXTextAttributes textAttributes(const PWFont& font, GXColor color, int lines, GXLineBreak lineBreak) const;
    // The box the text fills from its top left (as lines are laid from their origin) within the
    // size, set in the font wherever no run names one; the context, if given, gets the baselines.
    FNRect boundingRectWithSize(FNSize size, const PWFont& font, PWStringDrawingContext* context) const;

private:
    // Splits the runs so that one begins at the index, and answers that run's position.
    std::size_t splitAt(std::size_t index);
    // Splits the runs at both ends of the range clipped to the text, and answers the first run
    // inside it and the one after; nothing for an empty range.
    std::optional<std::pair<std::size_t, std::size_t>> splitRange(std::size_t location, std::size_t length);
    std::size_t byteOffset(std::size_t utf16Index) const;

    std::string string_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};
