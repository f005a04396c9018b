#pragma once

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>

// The demo phone at rest on its home screen, its window laid out.
class HTHomeScreenAtRestTestCase : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
    }
    std::shared_ptr<HTFolderController> root() const { return icons->_rootFolderController(); }
    // Three virtual seconds in small steps, so animations a change began run to their end.
    void settle()
    {
        runUntilIdle();
        for (int step = 0; step < 12; ++step) {
            advance(0.25);
            runUntilIdle();
        }
    }
    std::shared_ptr<HTIconController> icons;
};
