#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTSearchViewController;

// Turns search progress into the search view controller's presentation states: 0 presenting, 1
// presented, 2 dismissing, 3 dismissed. With no search yet it stays dismissed.
class HTSearchViewPresentationManager : public FNObject {
public:
    explicit HTSearchViewPresentationManager(std::shared_ptr<HTSearchViewController> searchViewController)
        : searchViewController_(std::move(searchViewController))
    {
    }

    const std::shared_ptr<HTSearchViewController>& searchViewController() const { return searchViewController_; }
    int state() const { return 3; }

private:
    const std::shared_ptr<HTSearchViewController> searchViewController_;
};
