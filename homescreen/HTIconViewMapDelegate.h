#pragma once

#include "homescreen/lists/HTReusableViewMap.h"
#include "homescreen/lists/HTReusableViewMapDelegate.h"

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class HTIcon;
class HTIconView;
class HTIconViewMap;

// What an icon view map asks of its owner: the view class and location of each icon, and which
// spare views to prepare after a layout reload.
class HTIconViewMapDelegate : public HTReusableViewMapDelegate {
public:
    virtual HTViewClass iconViewClassForIconLocation(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon,
                                                     int location) = 0;
    virtual int viewMapLocationForIcon(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon) = 0;
    // Nothing: prepare no views.
    virtual std::optional<std::vector<HTViewClass>> viewMapShouldPrepareViewsOfClasses(HTIconViewMap&)
    {
        return std::nullopt;
    }
    virtual unsigned viewMapNumberOfViewsToPrepareOfClass(HTIconViewMap&, std::type_index) { return 0; }
    virtual void viewMapConfigureIconView(HTIconViewMap&, const std::shared_ptr<HTIconView>&) {}
};
