#pragma once

#include "support/HTShellTestCase.h"

#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"

#include <algorithm>
#include <string>

// The demo phone booted and at rest, for tests that press its buttons and keys through the simulated event-routing service.
class HTButtonsTestCase : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The last user event happens on this test's clock.
        input().injectUserEvent();
        boot();
        runTransitions();
    }
    static KLSInputSimulation& input() { return *KLSServerSimulation::sharedInstance()->input(); }
    // The home button (consumer page, menu usage) going down or up, delivered.
    void homeButtonDown()
    {
        input().injectButtonDown(0x0C, 0x40, "main");
        runUntilIdle();
    }
    void homeButtonUp()
    {
        input().injectButtonUp(0x0C, 0x40, "main");
        runUntilIdle();
    }
};
