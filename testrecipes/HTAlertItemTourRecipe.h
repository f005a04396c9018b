#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>

class HTAlertItem;

// What the two alert-item tours share: volume up shows the current item, finding the next one
// that may show first (while the device is locked, one that may show on the lock screen); volume
// down dismisses it so the next volume up moves on.
class HTAlertItemTourRecipe : public FNObject, public HTTestRecipe {
public:
    const std::shared_ptr<HTAlertItem>& currentItem() const { return item_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override { _dismissCurrentItem(); }

protected:
    // The item of the next step (a new object, or none), moving the tour on.
    virtual std::shared_ptr<HTAlertItem> _nextAlertItemToTest() = 0;
    // Steps in one turn of the tour: a search for a showable item ends after one full turn.
    virtual int _numberOfSteps() const = 0;
    void _dismissCurrentItem();

private:
    std::shared_ptr<HTAlertItem> item_;
};
