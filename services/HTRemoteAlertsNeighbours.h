#pragma once

// What the remote-alert service asks of the car display, which the shell does not have yet: no car
// screen is ever attached, so car alerts are refused.
inline bool HTRemoteAlertsCarScreenIsAttached()
{
    return false;
}
