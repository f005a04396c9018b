/*
 * Remembers the last orientation told and passes a change on, first to observers and then to the
 * visible windows that autorotate.
 */
#include "toolkit/PWDevice.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWWindow.h"

std::shared_ptr<PWDevice> PWDevice::currentDevice()
{
    static FNProcessWide<PWDevice> shared;
    return shared.get();
}

bool PWDevice::supportsForceTouch() const
{
    return DQGetBoolAnswer("DeviceSupportsForceTouch");
}

void PWDevice::setOrientationAnimated(int orientation, bool animated)
{
    if (orientation == orientation_)
        return;
    // Stored before the post, so an observer that reads orientation() gets the new value, and one
    // that sets the same value again returns at the check above.
    orientation_ = orientation;
    FNNotificationCenter::defaultCenter()->postNotificationName(PWDeviceOrientationDidChangeNotification, shared_from_this());
    // Shown windows that autorotate follow the device, each as far as its root view controller lets it.
    for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true))
        if (window->autorotates())
            window->updateInterfaceOrientationFromDeviceOrientation(animated);
}

std::string PWDevice::modelSpecificLocalizedStringKeyForKey(const std::string& key)
{
    // Any class other than "tablet" counts as a phone: "TITLE" becomes "TITLE_PHONE".
    return key + (DQCopyAnswer("DeviceClass").stringValue() == "tablet" ? "_TABLET" : "_PHONE");
}
