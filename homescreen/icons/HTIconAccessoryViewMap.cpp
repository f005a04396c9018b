#include "homescreen/icons/HTIconAccessoryViewMap.h"

#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "iconmodel/HTIcon.h"

std::shared_ptr<HTIconAccessoryViewMap> HTIconAccessoryViewMap::homescreenMap()
{
    // The icon controller becomes its delegate when it is made; without one it keeps no spare views.
    static FNProcessWide<HTIconAccessoryViewMap> shared;
    return shared.get();
}

std::optional<HTViewClass> HTIconAccessoryViewClassForIcon(const std::shared_ptr<HTIcon>& icon, int location)
{
    if (!icon || icon->accessoryTypeForLocation(location) != 1)
        return std::nullopt;
    return HTIconBadgeViewClassForLocation(icon, location);
}
