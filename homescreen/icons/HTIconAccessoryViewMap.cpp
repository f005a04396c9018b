#include "homescreen/icons/HTIconAccessoryViewMap.h"

#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "iconmodel/HTIcon.h"

std::shared_ptr<HTIconAccessoryViewMap> HTIconAccessoryViewMap::homescreenMap()
{
    // Until the icon controller limits the pool as its delegate, the map keeps no spare views.
    static FNProcessWide<HTIconAccessoryViewMap> shared;
    return shared.get();
}

std::optional<HTViewClass> HTIconAccessoryViewClassForIcon(const std::shared_ptr<HTIcon>& icon, int location)
{
    if (!icon || icon->accessoryTypeForLocation(location) != 1)
        return std::nullopt;
    return HTIconBadgeViewClassForLocation(icon, location);
}
