#pragma once

#include <memory>

class HTApplication;
class HTIcon;

// What a tap on an application icon asks of the home screen's user-interface controller: when the
// workspace allows a launch from the location, marks the activation as from the home screen (1) or
// the car display (2), notes the icon's leaf identifier and activates the application through the
// workspace; otherwise clears the application's activation and process settings. Answers whether
// the activation was requested.
bool HTIconActivateApplicationFromIconLocation(const std::shared_ptr<HTApplication>& application,
                                               const std::shared_ptr<HTIcon>& icon, int location);
