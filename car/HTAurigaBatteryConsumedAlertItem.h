#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>

class PWAlertView;

// Tells the driver that the wireless car session drained the battery; it may show on the car
// screen.
class HTAurigaBatteryConsumedAlertItem : public HTAlertItem {
public:
    HTAurigaBatteryConsumedAlertItem();

    // PWAlertViewDelegate: the dismiss button (index 0) ends the item.
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    // The title, and the dismiss button unless the sheet is shown locked.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
};
