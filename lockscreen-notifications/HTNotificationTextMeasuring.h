#pragma once

#include "compositing/GXTextLayout.h"
#include "foundation/FNGeometry.h"

#include <memory>
#include <optional>
#include <string>

class PWFont;
class PWLabel;

// Text measuring and baseline placement shared by the notification cells, their row heights and
// the views that line text up with them. Main thread only.

// The number of lines the string takes within the size (its width; the height limits nothing),
// and its integral bounding rectangle when asked; 0 without a string or attributes.
int HTNumberOfLineFragmentsForString(const std::optional<std::string>& string, const GXTextAttributes* attributes, FNSize size,
                                     FNRect* rect = nullptr);
int HTNumberOfLineFragmentsForStringWithFont(const std::optional<std::string>& string, const std::shared_ptr<PWFont>& font,
                                             FNSize size, FNRect* rect = nullptr);
// The height of at most that many lines of the string within the width, the last line truncated,
// ceiled to the pixel grid; 0 without string or font, and for a limit of 0 lines.
double HTHeightForStringWithFontAndLineLimit(const std::optional<std::string>& string, const std::shared_ptr<PWFont>& font,
                                             FNSize size, unsigned maximumNumberOfLines);
// 15 at the sides, and above and below 7.5 for an image taller than wide, 17.5 otherwise (floored
// to the pixel grid); zero for no image.
FNEdgeInsets HTAttachmentInsetsForSize(FNSize size);
double HTAttachmentHeightWithInsets(FNSize size);

// Places a label by its first baseline: offset below the top of the bounds...
double ht_yPositionForLabelWithContainerBounds(const PWLabel& label, const FNRect& bounds, double baselineOffset,
                                               const std::shared_ptr<PWFont>& font);
// ...with a line of the given height above it...
double ht_yPositionForLabelWithContainerBoundsLineHeight(const PWLabel& label, const FNRect& bounds, double lineHeight,
                                                         double baselineOffset, const std::shared_ptr<PWFont>& font);
// ...or offset below the last baseline of the previous label (none counts as a zero frame).
double ht_yPositionForLayoutAfterLabel(const PWLabel& label, const PWLabel* previous, double baselineOffset);
