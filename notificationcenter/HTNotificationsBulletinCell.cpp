#include "notificationcenter/HTNotificationsBulletinCell.h"

#include "core/HTCommon.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableView.h"

namespace {

constexpr double kBulletinCellDateGrey = 192.0 / 255.0;

} // namespace

HTNotificationsBulletinCell::HTNotificationsBulletinCell(int style, std::optional<std::string> reuseIdentifier)
    : HTNotificationCell(style, std::move(reuseIdentifier)), graphicsQuality_(HTGraphicsQuality())
{
}

std::shared_ptr<PWColor> HTNotificationsBulletinCell::defaultColorForRelevanceDateForCurrentState()
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(1, 1);
    if (HTGraphicsQuality() < 11)
        return nullptr;
    return PWColor::colorWithWhiteAlpha(kBulletinCellDateGrey, 0.75);
}

std::shared_ptr<PWColor> HTNotificationsBulletinCell::defaultColorForRelevanceDate() const
{
    auto color = defaultColorForRelevanceDateForCurrentState();
    return color ? color : HTNotificationCell::defaultColorForRelevanceDate();
}

void HTNotificationsBulletinCell::setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label)
{
    // A new label takes the cell's own date colour, which is light enough to read once blended into
    // the backdrop; only a label configured in place keeps the row's colour.
    HTNotificationCell::setRelevanceDateLabel(label);
    blendDateLabel(label.get());
}

void HTNotificationsBulletinCell::setEventDateLabel(const std::shared_ptr<PWLabel>& label)
{
    HTNotificationCell::setEventDateLabel(label);
    blendDateLabel(label.get());
}

void HTNotificationsBulletinCell::blendDateLabel(PWLabel* label)
{
    if (label && graphicsQuality_ == 100)
        label->setDrawsAsBackdropOverlayWithBlendMode(3);
}

void HTNotificationsBulletinCell::setSectionLocationAnimated(int location, bool animated)
{
    HTNotificationCell::setSectionLocationAnimated(location, animated);
    // The last row of a section draws no line under it.
    setSeparatorStyle(location == PWTableView::Last || location == PWTableView::Alone ? 0 : 1);
}
