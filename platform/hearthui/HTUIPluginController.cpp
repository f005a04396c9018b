/*
 * Announces changes of a plug-in's visibility and turns activation event numbers into names for
 * logs.
 */
#include "hearthui/HTUIPluginController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"

void HTUIPluginController::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    // Stored before posting, so an observer that asks isVisible gets the new value.
    visible_ = visible;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginVisibilityDidChangeNotification, shared_from_this());
}

std::string HTUIPluginStringForActivationEvent(int event)
{
    switch (event) {
    case 1: return "HomeButtonHeld";
    case 2: return "WiredHeadsetButton";
    case 3: return "BluetoothHandsFree";
    case 4: return "EarGesture";
    case 5: return "ExternalRequest";
    case 7: return "HomeButtonHeldWithCarScreen";
    case 8: return "CarBannerAction";
    case 9: return "ExternalCarRequest";
    case 10: return "CarVoiceButton";
    case 12: return "AppSwitcher";
    }
    // An event without a name keeps its number: 6 gives "ActivationEvent(6)".
    return FNFormat("ActivationEvent(%d)", event);
}
