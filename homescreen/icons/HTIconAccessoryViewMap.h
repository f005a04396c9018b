#pragma once

#include "homescreen/lists/HTReusableViewMap.h"

#include <memory>
#include <optional>

class HTIcon;

// The shared pool of icon accessory views (badges), limited per class by the icon controller.
class HTIconAccessoryViewMap : public HTReusableViewMap {
public:
    using HTReusableViewMap::HTReusableViewMap;

    static std::shared_ptr<HTIconAccessoryViewMap> homescreenMap();
};

// The accessory view class an icon needs at a location: a badge class where the icon has
// accessory text (accessory type 1), none otherwise.
std::optional<HTViewClass> HTIconAccessoryViewClassForIcon(const std::shared_ptr<HTIcon>& icon, int location);
