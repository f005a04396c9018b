/*
 * Keeps, for the whole process, the corner and size that floating videos share, and turns that
 * size into a width and height for a given aspect ratio. The size is a single number, the longer
 * side, so videos of different shapes can share it. The static methods reach this state through
 * the shared instance. A setter that changes a value calls the observers before it returns.
 */
#include "layout/HTPIPContentViewLayoutSettings.h"

#include "core/HTDeviceClass.h"
#include "foundation/FNProcessState.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {

// Tablets with a tall screen float larger videos.
bool isLargeTablet()
{
    // Strictly more than 1024, so a tablet exactly that tall gets the smaller lengths.
    return HTDeviceIsTablet() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
}

} // namespace

std::shared_ptr<HTPIPContentViewLayoutSettings> HTPIPContentViewLayoutSettings::sharedInstance()
{
    static FNProcessWide<HTPIPContentViewLayoutSettings> shared;
    return shared.get();
}

HTPIPContentViewLayoutSettings::HTPIPContentViewLayoutSettings() : size_(static_cast<float>(defaultLength())) {}

double HTPIPContentViewLayoutSettings::defaultLength()
{
    return isLargeTablet() ? 335 : 280;
}

double HTPIPContentViewLayoutSettings::maximumLength()
{
    return isLargeTablet() ? 638.5 : 467.5;
}

void HTPIPContentViewLayoutSettings::setContentViewSize(FNSize size)
{
    // Drops the shape: 280 by 157.5 and 157.5 by 280 both store 280.
    sharedInstance()->setSize(static_cast<float>(std::max(size.width, size.height)));
}

FNSize HTPIPContentViewLayoutSettings::sizeForAspectRatioWithLength(FNSize ratio, double length)
{
    // A zero side would divide by zero below, so such a ratio gets a square.
    if (ratio.width == 0 || ratio.height == 0)
        return {length, length};
    // The smaller factor keeps both sides within the length: 16 by 9 at 280 gives min(17.5, 31.1)
    // = 17.5, hence 280 by 157.5 before rounding.
    const double k = std::min(length / ratio.width, length / ratio.height);
    return {HTFloatRoundForMainScreenScale(ratio.width * k), HTFloatRoundForMainScreenScale(ratio.height * k)};
}

FNSize HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(FNSize ratio)
{
    return sizeForAspectRatioWithLength(ratio, sharedInstance()->size());
}

FNSize HTPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(FNSize ratio)
{
    return sizeForAspectRatioWithLength(ratio, defaultLength());
}

FNSize HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(FNSize ratio)
{
    return sizeForAspectRatioWithLength(ratio, kMinimumLength);
}

FNSize HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(FNSize ratio)
{
    return sizeForAspectRatioWithLength(ratio, maximumLength());
}

void HTPIPContentViewLayoutSettings::addObserver(const std::shared_ptr<HTPIPContentViewLayoutSettingsObserver>& observer)
{
    auto& observers = sharedInstance()->observers_;
    if (observer && !observers.contains(observer))
        observers.add(observer);
}

void HTPIPContentViewLayoutSettings::removeObserver(const HTPIPContentViewLayoutSettingsObserver* observer)
{
    sharedInstance()->observers_.remove(observer);
}

void HTPIPContentViewLayoutSettings::setPosition(HTPIPContentViewPosition position)
{
    if (position == position_)
        return;
    // Stored before notifying, so an observer that reads it back sees the new corner.
    position_ = position;
    notifyObservers();
}

void HTPIPContentViewLayoutSettings::setSize(float size)
{
    // An unchanged length stops here, so writing back the current size causes no further round of
    // notifications.
    if (size == size_)
        return;
    size_ = size;
    notifyObservers();
}

void HTPIPContentViewLayoutSettings::notifyObservers()
{
    for (const auto& observer : observers_.allObjects())
        observer->contentViewLayoutSettingsDidChange();
}
