#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/lists/HTReusableViewMap.h"

#include <memory>

// The shared pool of label accessory dots.
class HTIconLabelAccessoryViewMap : public HTReusableViewMap {
public:
    using HTReusableViewMap::HTReusableViewMap;

    static std::shared_ptr<HTIconLabelAccessoryViewMap> homescreenMap();
    // Every dot is 8 x 8 points.
    static FNSize labelAccessoryViewSizeForType(int type);

    // A dot of the type from the pool (spare or new); none for type none or an unknown type.
    std::shared_ptr<PWView> viewForLabelAccessoryType(int type);
};
