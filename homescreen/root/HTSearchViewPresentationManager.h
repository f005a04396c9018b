#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

class HTSearchViewController;

// Turns a stream of search progress (the pull-down, or scrolling onto the search page) into the
// search view controller's presentation states and the calls it expects at each change.
class HTSearchViewPresentationManager : public FNObject {
public:
    enum State : std::int32_t { Presenting = 0, Presented = 1, Dismissing = 2, Dismissed = 3 };

    explicit HTSearchViewPresentationManager(std::shared_ptr<HTSearchViewController> searchViewController)
        : searchViewController_(std::move(searchViewController))
    {
    }

    const std::shared_ptr<HTSearchViewController>& searchViewController() const { return searchViewController_; }
    std::int32_t state() const { return state_; }
    float previousProgress() const { return previousProgress_; }

    void updateStateWithProgressFromBreadcrumbAnimated(float progress, bool fromBreadcrumb, bool animated);
    // Only dismissing from presented is taken; every other request is ignored.
    void updateToStateAnimated(std::int32_t state, bool animated);

private:
    void _setState(std::int32_t state);
    void present(float progress, bool fromBreadcrumb, bool animated);
    void dismiss(float progress, bool animated);

    const std::shared_ptr<HTSearchViewController> searchViewController_;
    std::int32_t state_ = Dismissed;
    float previousProgress_ = 0;
};
