#pragma once

#include "telephony/HTPermissionAlertItem.h"

// Confirms a telephone or video-call audio call another process asked for; worded from the
// shell's own strings.
class HTCallPermissionAlertItem : public HTPermissionAlertItem {
public:
    using HTPermissionAlertItem::HTPermissionAlertItem;

protected:
    std::string cancelButtonTitle() const override;
    std::string callButtonTitle() const override;
};
