#pragma once

#include "hearthui/HTAlertItem.h"

#include <string>

// The base of the data-plan alerts: an item dismissed by the user before it could offer its
// buttons (shown where actions need the passcode) comes back, so the buttons are offered later.
class HTDataPlanAlertItem : public HTAlertItem {
public:
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;

    // Whole numbers and portions as the shell's locale writes them.
    static std::string formattedDecimal(double number);
    static std::string formattedPercent(double number);
};
