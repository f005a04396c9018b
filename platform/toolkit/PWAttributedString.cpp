#include "toolkit/PWAttributedString.h"

#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The UTF-16 length of each character, walking the UTF-8 text; a broken byte counts as one unit.
template <typename Visit> void pwAttributedStringWalk(const std::string& text, Visit visit)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        bytes = std::min(bytes, text.size() - i);
        if (!visit(i, units))
            return;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    visit(text.size(), units);
}

} // namespace

PWAttributedString::PWAttributedString(std::string string, PWTextAttributes attributes) : string_(std::move(string))
{
    pwAttributedStringWalk(string_, [&](std::size_t, std::size_t units) {
        length_ = units;
        return true;
    });
    runs_.push_back({0, length_, std::move(attributes)});
}

FNRect PWTextAttachment::bounds() const
{
    if (bounds_.size.width > 0 || bounds_.size.height > 0 || !image_)
        return bounds_;
    return FNRect{bounds_.origin, image_->size()};
}

PWAttributedString PWAttributedString::attributedStringWithAttachment(std::shared_ptr<PWTextAttachment> attachment)
{
    PWTextAttributes attributes;
    attributes.attachment = std::move(attachment);
    return PWAttributedString(kAttachmentCharacter, std::move(attributes));
}

void PWAttributedString::appendAttributedString(const PWAttributedString& other)
{
    if (other.length_ == 0)
        return;
    if (length_ == 0)
        runs_.clear();
    for (const Run& run : other.runs_)
        if (run.length > 0)
            runs_.push_back({length_ + run.location, run.length, run.attributes});
    string_ += other.string_;
    length_ += other.length_;
}

const PWTextAttributes& PWAttributedString::attributesAtIndex(std::size_t index) const
{
    for (const Run& run : runs_)
        if (index < run.location + run.length)
            return run.attributes;
    return runs_.back().attributes;
}

std::size_t PWAttributedString::byteOffset(std::size_t utf16Index) const
{
    std::size_t offset = string_.size();
    pwAttributedStringWalk(string_, [&](std::size_t byte, std::size_t units) {
        if (units < utf16Index)
            return true;
        offset = byte;
        return false;
    });
    return offset;
}

std::vector<std::pair<std::size_t, std::size_t>> PWAttributedString::paragraphRanges() const
{
    // A paragraph ends after a line feed, a carriage return (with its line feed) or a paragraph
    // separator.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t start = 0;
    bool afterCarriageReturn = false;
    pwAttributedStringWalk(string_, [&](std::size_t byte, std::size_t units) {
        if (byte >= string_.size()) {
            if (units > start || ranges.empty())
                ranges.emplace_back(start, units - start);
            return false;
        }
        const char c = string_[byte];
        if (afterCarriageReturn && c != '\n') {
            ranges.emplace_back(start, units - start);
            start = units;
        }
        afterCarriageReturn = false;
        if (c == '\r') {
            afterCarriageReturn = true;
        } else if (c == '\n' || string_.compare(byte, 3, "\u2029") == 0) {
            ranges.emplace_back(start, units + 1 - start);
            start = units + 1;
        }
        return true;
    });
    return ranges;
}

PWAttributedString PWAttributedString::attributedSubstringFromRange(std::size_t location, std::size_t length) const
{
    location = std::min(location, length_);
    length = std::min(length, length_ - location);
    const std::size_t from = byteOffset(location), to = byteOffset(location + length);
    PWAttributedString part(string_.substr(from, to - from), attributesAtIndex(location));
    part.runs_.clear();
    for (const Run& run : runs_) {
        const std::size_t start = std::max(run.location, location);
        const std::size_t end = std::min(run.location + run.length, location + length);
        if (end > start)
            part.runs_.push_back({start - location, end - start, run.attributes});
    }
    if (part.runs_.empty())
        part.runs_.push_back({0, 0, attributesAtIndex(location)});
    return part;
}

std::size_t PWAttributedString::splitAt(std::size_t index)
{
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (run.location == index)
            return i;
        if (index < run.location + run.length) {
            Run tail{index, run.location + run.length - index, run.attributes};
            run.length = index - run.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
    }
    return runs_.size();
}

std::optional<std::pair<std::size_t, std::size_t>> PWAttributedString::splitRange(std::size_t location, std::size_t length)
{
    location = std::min(location, length_);
    length = std::min(length, length_ - location);
    if (length == 0)
        return std::nullopt;
    const std::size_t first = splitAt(location);
    return std::pair{first, splitAt(location + length)};
}

void PWAttributedString::setAttributes(const PWTextAttributes& attributes, std::size_t location, std::size_t length)
{
    const auto split = splitRange(location, length);
    if (!split)
        return;
    const auto [first, last] = *split;
    location = runs_[first].location;
    length = runs_[last - 1].location + runs_[last - 1].length - location;
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), Run{location, length, attributes});
}

void PWAttributedString::addAttributes(const PWTextAttributes& attributes, std::size_t location, std::size_t length)
{
    const auto split = splitRange(location, length);
    if (!split)
        return;
    for (std::size_t i = split->first; i < split->second; ++i) {
        PWTextAttributes& into = runs_[i].attributes;
        if (attributes.font)
            into.font = attributes.font;
        if (attributes.color)
            into.color = attributes.color;
        if (attributes.baselineOffset)
            into.baselineOffset = attributes.baselineOffset;
        if (attributes.paragraphStyle)
            into.paragraphStyle = attributes.paragraphStyle;
        if (attributes.attachment)
            into.attachment = attributes.attachment;
    }
}

GXTextAttributes PWAttributedString::textAttributes(const PWFont& font, GXColor color, int lines, GXLineBreak lineBreak) const
{
    GXTextAttributes attributes{font.gxFont()};
    attributes.color = color;
    attributes.maximumNumberOfLines = lines;
    attributes.lineBreak = lineBreak;
    bool styled = false;
    for (const Run& run : runs_) {
        const PWTextAttributes& source = run.attributes;
        styled = styled || source.paragraphStyle;
        if (!source.font && !source.color && !source.baselineOffset && !source.attachment)
            continue;
        const std::size_t start = byteOffset(run.location);
        GXTextRun gxRun{start, byteOffset(run.location + run.length) - start};
        if (source.font)
            gxRun.font = source.font->gxFont();
        gxRun.color = PWColorToGXColor(source.color);
        gxRun.baselineOffset = source.baselineOffset.value_or(0);
        if (source.attachment) {
            gxRun.attachment = source.attachment->image() ? PWImageDisplayBitmap(source.attachment->image()) : nullptr;
            gxRun.attachmentBounds = source.attachment->bounds();
            gxRun.isAttachment = true;
        }
        attributes.runs.push_back(gxRun);
    }
    if (!styled)
        return attributes;
    // Paragraphs end after a line feed, a carriage return (with its line feed) or a paragraph
    // separator; each takes the style of the run its first character is in.
    std::size_t run = 0;
    for (std::size_t start = 0; start < string_.size() || (start == 0 && string_.empty());) {
        std::size_t end = start;
        while (end < string_.size()) {
            if (string_[end] == '\n') {
                end += 1;
                break;
            }
            if (string_[end] == '\r') {
                end += end + 1 < string_.size() && string_[end + 1] == '\n' ? 2 : 1;
                break;
            }
            if (string_.compare(end, 3, "\u2029") == 0) {
                end += 3;
                break;
            }
            ++end;
        }
        while (run + 1 < runs_.size() && byteOffset(runs_[run].location + runs_[run].length) <= start)
            ++run;
        if (run < runs_.size())
            if (const auto& style = runs_[run].attributes.paragraphStyle)
                attributes.paragraphs.push_back(GXTextParagraph{start, end - start, style->lineSpacing,
                                                                style->minimumLineHeight, style->maximumLineHeight});
        if (end == start)
            break;
        start = end;
    }
    return attributes;
}

FNRect PWAttributedString::boundingRectWithSize(FNSize size, const PWFont& font, PWStringDrawingContext* context) const
{
    const double width = size.width > 0 && size.width < std::numeric_limits<float>::max() ? size.width : 0;
    GXTextLayout layout(string_, textAttributes(font, {0, 0, 0, 1}, 0, GXLineBreak::Clip));
    FNSize box = layout.sizeForWidth(width);
    box.height = std::min(box.height, size.height);
    if (context) {
        context->firstBaselineOffset = layout.firstBaselineForWidth(width);
        context->lastBaselineOffset = layout.lastBaselineForWidth(width);
        context->numberOfLineFragments = layout.lineCountForWidth(width);
    }
    return FNRect::make(0, 0, std::ceil(box.width), std::ceil(box.height));
}
