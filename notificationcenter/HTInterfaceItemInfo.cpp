#include "notificationcenter/HTInterfaceItemInfo.h"

#include "foundation/FNFormat.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"

#include <cmath>
#include <functional>
#include <limits>

double HTItemInfoLayoutCache::viewHeightWithReferenceSizeLayoutModeGenerateBlock(FNSize referenceSize, int layoutMode,
                                                                                 const Generator& generate)
{
    if (_isLayoutValidWithReferenceSizeLayoutMode(referenceSize, layoutMode))
        return cachedViewHeight_;
    referenceSize_ = referenceSize;
    layoutMode_ = layoutMode;
    cachedViewHeight_ = generate ? static_cast<float>(generate()) : 0;
    return cachedViewHeight_;
}

void HTItemInfoLayoutCache::invalidateCache()
{
    referenceSize_ = {};
    layoutMode_ = -1;
    cachedViewHeight_ = 0;
}

bool HTItemInfoLayoutCache::_isLayoutValidWithReferenceSizeLayoutMode(FNSize referenceSize, int layoutMode) const
{
    return std::fabs(cachedViewHeight_) >= std::numeric_limits<float>::epsilon() && layoutMode_ != -1 &&
           (referenceSize.width != 0 || referenceSize.height != 0) && layoutMode == layoutMode_ &&
           referenceSize.width == referenceSize_.width && referenceSize.height >= cachedViewHeight_;
}

std::string HTInterfaceItemInfo::identifier() const
{
    return FNFormat("%lx", static_cast<unsigned long>(representedObject_ ? representedObject_->hash() : 0));
}

bool HTInterfaceItemInfo::isEqual(const FNObject* other) const
{
    if (other == this)
        return true;
    auto info = dynamic_cast<const HTInterfaceItemInfo*>(other);
    return info && info->identifier() == identifier();
}

std::size_t HTInterfaceItemInfo::hash() const { return std::hash<std::string>{}(identifier()); }

std::string HTInterfaceItemInfo::description() const
{
    return FNFormat("<%@: %p; representedObject: %@>", className(), static_cast<const void*>(this),
                    representedObject_ ? representedObject_->description() : std::string("(null)"));
}

static int htInterfaceItemTodayRank(const std::string& identifier)
{
    if (identifier == HTSNotificationCenterTodaySectionIdentifier)
        return 0;
    if (identifier == "com.varnel.Waymark")
        return 1;
    if (identifier == HTSNotificationCenterTomorrowSectionIdentifier)
        return 3;
    return 2;
}

int HTInterfaceItemInfo::compare(const HTInterfaceItemInfo& other) const
{
    const int mine = htInterfaceItemTodayRank(identifier()), theirs = htInterfaceItemTodayRank(other.identifier());
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}
