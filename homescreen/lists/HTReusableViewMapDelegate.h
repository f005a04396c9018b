#pragma once

#include <memory>
#include <typeindex>

class HTReusableViewMap;
class HTWindow;

// Tells a reusable view map how many spare views of a class it may keep and in which window they
// wait.
class HTReusableViewMapDelegate {
public:
    virtual ~HTReusableViewMapDelegate() = default;
    virtual unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap& map, std::type_index viewClass) = 0;
    // The window whose recycled-views container holds spare views, or nullptr.
    virtual std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap& map) = 0;
};
