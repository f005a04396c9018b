#pragma once

#include "foundation/FNObject.h"

#include <memory>

class UESLocalNotification;

inline constexpr const char* TKCountdownTimerNotificationIdentifier = "CountdownTimer";

// The clock application's countdown timers as other processes see them. The simulated device
// runs no timer, so refreshing the home screen's timer shortcut only counts the requests. Any thread.
class TKCountdownManager : public FNObject {
public:
    static std::shared_ptr<TKCountdownManager> sharedManager();

    // Whether a scheduled notification of the clock is the end of its countdown (the clock names
    // it TKCountdownTimerNotificationIdentifier).
    static bool isTimerNotification(const std::shared_ptr<UESLocalNotification>& notification);

    void updateTimerShortcutItem();
    int shortcutItemUpdateCount() const;
};
