/*
 * Measures strings for notification rows and turns baseline offsets into label positions. The
 * string functions lay the text out at a width and report lines or a height, the attachment
 * functions give the room around an image, and the position functions subtract font metrics from a
 * baseline and round to the screen scale. Nothing is kept between calls.
 */
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"

#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>
#include <limits>

namespace {

// A width of the largest float measures without a bound.
double measuringWidth(FNSize size)
{
    return size.width >= std::numeric_limits<float>::max() ? 0 : size.width;
}

} // namespace

int HTNumberOfLineFragmentsForString(const std::optional<std::string>& string, const GXTextAttributes* attributes, FNSize size,
                                     FNRect* rect)
{
    if (!string || !attributes || string->empty())
        return 0;
    // The copy lifts the caller's line limit, so the count covers all the lines the text needs and
    // not just those a label would show.
    GXTextAttributes wrapping = *attributes;
    wrapping.maximumNumberOfLines = 0;
    GXTextLayout layout(*string, wrapping);
    const double width = measuringWidth(size);
    if (rect) {
        const FNSize measured = layout.sizeForWidth(width);
        *rect = FNRect::make(0, 0, std::ceil(measured.width), std::ceil(measured.height));
    }
    return layout.lineCountForWidth(width);
}

int HTNumberOfLineFragmentsForStringWithFont(const std::optional<std::string>& string, const std::shared_ptr<PWFont>& font,
                                             FNSize size, FNRect* rect)
{
    if (!font)
        return 0;
    const GXTextAttributes attributes{font->gxFont()};
    return HTNumberOfLineFragmentsForString(string, &attributes, size, rect);
}

double HTHeightForStringWithFontAndLineLimit(const std::optional<std::string>& string, const std::shared_ptr<PWFont>& font,
                                             FNSize size, unsigned maximumNumberOfLines)
{
    if (!string || string->empty() || !font || maximumNumberOfLines == 0)
        return 0;
    // One line is the truncated line as it stands.
    GXTextAttributes attributes{font->gxFont()};
    attributes.lineBreak = GXLineBreak::TruncateTail;
    // Capped before the cast, since a huge unsigned limit could turn negative as an int.
    attributes.maximumNumberOfLines = int(std::min(maximumNumberOfLines, 100000u));
    return HTFloatCeilForMainScreenScale(GXTextLayout(*string, attributes).sizeForWidth(measuringWidth(size)).height);
}

FNEdgeInsets HTAttachmentInsetsForSize(FNSize size)
{
    if (size.width == 0 && size.height == 0)
        return {};
    // At two pixels a point, a 60 by 80 image gets 7.5 above and below, and an 80 by 60 or square
    // one 17.5; at one pixel a point these become 7 and 17.
    const double vertical = HTFloatFloorForMainScreenScale(size.height > size.width ? 7.5 : 17.5);
    return {vertical, 15, vertical, 15};
}

double HTAttachmentHeightWithInsets(FNSize size)
{
    const FNEdgeInsets insets = HTAttachmentInsetsForSize(size);
    return size.height + insets.top + insets.bottom;
}

double ht_yPositionForLabelWithContainerBounds(const PWLabel&, const FNRect& bounds, double baselineOffset,
                                               const std::shared_ptr<PWFont>& font)
{
    return HTFloatRoundForMainScreenScale(bounds.minY() + baselineOffset - font->gxFont().ascender());
}

double ht_yPositionForLabelWithContainerBoundsLineHeight(const PWLabel&, const FNRect& bounds, double lineHeight,
                                                         double baselineOffset, const std::shared_ptr<PWFont>& font)
{
    // Works up from the bottom of the line: with bounds at 0, offset 30, descender -3 and line
    // height 20, y is 30 + 3 - 20 = 13.
    return HTFloatRoundForMainScreenScale(bounds.minY() + baselineOffset - font->gxFont().descender() - lineHeight);
}

double ht_yPositionForLayoutAfterLabel(const PWLabel& label, const PWLabel* previous, double baselineOffset)
{
    const FNRect frame = previous ? previous->frame() : FNRect{};
    // Reads the previous label's frame, so that label must be laid out first. A frame ending at 40
    // with its baseline 4 higher gives 36; offset 20 and ascender 12 then place this label at 44.
    const double previousBaseline = previous ? frame.maxY() - previous->_baselineOffsetFromBottom() : 0;
    return HTFloatRoundForMainScreenScale(previousBaseline + baselineOffset - label.fontForDrawing()->gxFont().ascender());
}
