/*
 * Builds the airplane mode alert, worded for cellular data or for calls and messages.
 */
#include "telephonyui/TJAirplaneView.h"

#include "toolkit/PWAlertView.h"

std::shared_ptr<PWAlertView> TJAirplaneViewCreate(bool cellularData)
{
    auto view = std::make_shared<PWAlertView>();
    if (cellularData) {
        view->setMessage("Cellular data is off while the device is in airplane mode.");
    } else {
        view->setTitle("Airplane Mode Is On");
        view->setMessage("Calls and messages need airplane mode to be off.");
    }
    // Must be added before the other button, which the header promises at index 1.
    view->setCancelButtonIndex(view->addButtonWithTitle("OK"));
    view->addButtonWithTitle("Turn Off Airplane Mode");
    return view;
}
