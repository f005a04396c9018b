#pragma once

#include <memory>

class PWAlertView;

// The telephony interface's own sheet for an application that needs a radio while airplane mode is
// on: its message and buttons say what airplane mode stops, for cellular data (YES) or for calls and
// messages (NO). Button 0 is cancel; button 1 is the one that turns airplane mode off, which the
// sheet's owner does.
inline constexpr long kTJAirplaneViewTurnOffButtonIndex = 1;
std::shared_ptr<PWAlertView> TJAirplaneViewCreate(bool cellularData);
