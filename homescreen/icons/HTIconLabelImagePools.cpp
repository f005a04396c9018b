/*
 * Holds the maps of shared label images and the memory pools for their bitmaps. The constructor
 * records the screen scale and the largest home and switcher label sizes, then sizes the slots
 * from them once. The recorded values are kept so that raiseSlotTooSmall can set them beside the
 * current ones.
 */
#include "homescreen/icons/HTIconLabelImagePools.h"

#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "homescreen/lists/HTCountedMap.h"
#include "support/SPMemoryPool.h"
#include "switcher/HTAppSwitcherIconController.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {

std::size_t largerBitmap(FNSize a, FNSize b, double scale)
{
    // Compares bytes, not sides, since neither size need be larger in both directions: 80 by 20
    // covers 1600 square points, 60 by 30 covers 1800.
    return std::max(HTFBitmapContextBytesNeeded(a, scale, 0), HTFBitmapContextBytesNeeded(b, scale, 0));
}

std::string sizeText(FNSize size)
{
    return FNFormat("{%g, %g}", size.width, size.height);
}

} // namespace

HTIconLabelImagePools::HTIconLabelImagePools()
    : labelImages(std::make_shared<HTCountedMap>()), legibilityImages(std::make_shared<HTCountedMap>()),
      recordedScale_(HTScreenScale()), recordedHomeSize_(HTIconView::maxLabelSize()),
      recordedSwitcherSize_(switcherMaxLabelSize())
{
    // The pools are declared before the recorded metrics and would be initialised first, so they
    // are made here in the body, once those metrics are set.
    const std::size_t labelSlot = largerBitmap(recordedHomeSize_, recordedSwitcherSize_, recordedScale_);
    grayLabels = std::make_unique<SPMemoryPool>("iconLabels_gray", labelSlot);
    colorLabels = std::make_unique<SPMemoryPool>("iconLabels_color", labelSlot);
    // Legibility images have their own dimensions, so each label size is converted before the
    // larger bitmap is picked.
    const FNSize homeShadow = HTIconLabelLegibilityImage::legibilityImageSizeForLabelSize(recordedHomeSize_);
    const FNSize switcherShadow = HTIconLabelLegibilityImage::legibilityImageSizeForLabelSize(recordedSwitcherSize_);
    grayLegibility =
        std::make_unique<SPMemoryPool>("iconLabelLegibility_gray", largerBitmap(homeShadow, switcherShadow, recordedScale_));
}

// Defined here because unique_ptr needs the complete SPMemoryPool to delete it, and the header
// only declares that class.
HTIconLabelImagePools::~HTIconLabelImagePools() = default;

std::shared_ptr<HTIconLabelImagePools> HTIconLabelImagePools::shared()
{
    static FNProcessWide<HTIconLabelImagePools> shared;
    return shared.get();
}

FNSize HTIconLabelImagePools::switcherMaxLabelSize()
{
    return HTAppSwitcherIconView::maxLabelSize();
}

void HTIconLabelImagePools::raiseSlotTooSmall(std::size_t slotLength, bool gray, FNSize size, double scale,
                                              const std::string& parameters) const
{
    // If the precalculated and current sizes in the message differ, the metrics changed after the
    // slots were sized; if they match, the label itself exceeded its box.
    FNRaiseInternalInconsistency(FNFormat(
        "slotLength (%zd) not large enough for %@ context with dimensions %@ @%fx for parameters=%@ -> "
        "precalculatedMaxSizes=(@%fx) %@ currentMaxSizes=(@%fx) %@",
        slotLength, std::string(gray ? "gray" : "color"), sizeText(size), scale, parameters, recordedScale_,
        sizeText(recordedHomeSize_) + " " + sizeText(recordedSwitcherSize_), double(HTScreenScale()),
        sizeText(HTIconView::maxLabelSize()) + " " + sizeText(switcherMaxLabelSize())));
}
