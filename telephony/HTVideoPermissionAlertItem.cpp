#include "telephony/HTVideoPermissionAlertItem.h"

#include "callcontrol/CQFConferenceController.h"
#include "foundation/FNBundle.h"

namespace {

// Without the framework on the device the key stands for its text.
std::string videoPermissionString(const std::string& key)
{
    auto bundle = CQFConferenceController::bundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "Conference") : key;
}

} // namespace

std::string HTVideoPermissionAlertItem::cancelButtonTitle() const
{
    return videoPermissionString("VIDEO_PERMISSION_ALERT_CANCEL");
}

std::string HTVideoPermissionAlertItem::callButtonTitle() const
{
    return videoPermissionString("VIDEO_PERMISSION_ALERT_CALL");
}
