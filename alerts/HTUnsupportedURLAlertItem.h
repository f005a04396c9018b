#pragma once

#include "alerts/HTDismissOnlyAlertItem.h"

// Tells the user that no application opens a URL, or that restrictions keep its handler away.
class HTUnsupportedURLAlertItem : public HTDismissOnlyAlertItem {
public:
    using HTDismissOnlyAlertItem::HTDismissOnlyAlertItem;
};
