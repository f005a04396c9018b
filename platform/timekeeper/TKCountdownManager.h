#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The clock application's countdown timers as other processes see them. The simulated device
// runs no timer, so refreshing the home screen's timer shortcut only counts the requests. Any thread.
class TKCountdownManager : public FNObject {
public:
    static std::shared_ptr<TKCountdownManager> sharedManager();

    void updateTimerShortcutItem();
    int shortcutItemUpdateCount() const;
};
