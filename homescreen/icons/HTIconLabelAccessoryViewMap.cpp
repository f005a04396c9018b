#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"

#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconLabelAccessoryView.h"

std::shared_ptr<HTIconLabelAccessoryViewMap> HTIconLabelAccessoryViewMap::homescreenMap()
{
    // The icon controller becomes its delegate when it is made; without one it keeps no spare dots.
    static FNProcessWide<HTIconLabelAccessoryViewMap> shared;
    return shared.get();
}

FNSize HTIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(int)
{
    return {8, 8};
}

std::shared_ptr<PWView> HTIconLabelAccessoryViewMap::viewForLabelAccessoryType(int type)
{
    switch (type) {
    case HTIconLabelAccessoryTypeBeta:
        return viewOfClass<HTIconBetaLabelAccessoryView>();
    case HTIconLabelAccessoryTypeRecentlyUpdated:
        return viewOfClass<HTIconRecentlyUpdatedLabelAccessoryView>();
    default:
        return nullptr;
    }
}
