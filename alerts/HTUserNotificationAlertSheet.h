#pragma once

#include "toolkit/PWAlertView.h"

#include <memory>

class HTUserNotificationAlert;

// The sheet of a user-notification alert: while a text-field button's text stands in the body, a
// button other than the default one brings the fields back and the sheet stays up.
class HTUserNotificationAlertSheet : public PWAlertView {
public:
    explicit HTUserNotificationAlertSheet(const std::shared_ptr<HTUserNotificationAlert>& alert) : alert_(alert) {}

    // PWAlertView
    void dismissWithClickedButtonIndexAnimated(long index, bool animated) override;

private:
    std::weak_ptr<HTUserNotificationAlert> alert_;
};
