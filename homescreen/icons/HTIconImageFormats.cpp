/*
 * Answers size and visible-area questions about icon image formats from two process-wide tables
 * whose entries are filled one at a time, on first request. A format outside the range gets zero
 * geometry before a table is touched. The visible size is read from the visible bounds, so the two
 * cannot disagree, and a process-state reset empties both tables so that later calls work the
 * geometry out again.
 */
#include "homescreen/icons/HTIconImageFormats.h"

#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWIconImages.h"

#include <array>

namespace {

// Entries narrower than a point are not worked out yet.
struct HTIconFormatTables {
    std::array<FNSize, kHTIconImageFormatCount> sizes{};
    std::array<FNRect, kHTIconImageFormatCount> visibleBounds{};
};

HTIconFormatTables& iconFormatTables()
{
    static HTIconFormatTables tables;
    return tables;
}
const FNProcessStateReset kResetIconFormatTables([] { iconFormatTables() = HTIconFormatTables(); });

TZIconVariant iconVariantForFormat(int format)
{
    // A screen scale of zero or less cannot size an icon, so the main-screen scale stands in.
    double scale = HTScreenScale() > 0 ? HTScreenScale() : HTIconMainScreenScale();
    return PWIconVariantForImageFormat(format, &scale);
}

bool isIconFormat(int format)
{
    return format >= 0 && format < kHTIconImageFormatCount;
}

} // namespace

FNSize HTIconImageSizeForFormat(int format)
{
    if (!isIconFormat(format))
        return {};
    FNSize& size = iconFormatTables().sizes[std::size_t(format)];
    if (size.width < 1) {
        const TZIconVariant variant = iconVariantForFormat(format);
        size = {variant.pointSize, variant.pointSize};
    }
    return size;
}

FNRect HTIconImageVisibleBoundsForFormat(int format)
{
    if (!isIconFormat(format))
        return {};
    FNRect& bounds = iconFormatTables().visibleBounds[std::size_t(format)];
    if (bounds.width() < 1)
        bounds = TZVisibleImageBoundsForVariant(iconVariantForFormat(format));
    return bounds;
}

FNSize HTIconImageVisibleSizeForFormat(int format)
{
    return HTIconImageVisibleBoundsForFormat(format).size;
}
