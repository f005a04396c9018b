// The unlocked demo device with the main switcher at hand, brought up and put away as its user
// does, by two presses of the home button.
#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"

#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"

#include <memory>
#include <string>

class HTSwitcherShellTestCase : public HTUnlockedShellTestCase {
protected:
    explicit HTSwitcherShellTestCase(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    // Two presses, and a second for the transition to settle.
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
        advance(1);
        runTransitions();
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTDeckSwitcherViewController> deck()
    {
        return std::dynamic_pointer_cast<HTDeckSwitcherViewController>(switcher()->_contentViewController());
    }
};
