#pragma once

#include "telephony/HTPermissionAlertItem.h"

// Confirms a video call another process asked for; worded from the video-call framework's
// strings.
class HTVideoPermissionAlertItem : public HTPermissionAlertItem {
public:
    using HTPermissionAlertItem::HTPermissionAlertItem;

protected:
    std::string cancelButtonTitle() const override;
    std::string callButtonTitle() const override;
};
