#pragma once

#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

// The demo phone booted, unlocked and at rest on the home screen; applications are launched
// through the workspace and their processes found through the simulated process manager.
class HTUnlockedShellTestCase : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runUntilIdle();
        workspace = HTMainWorkspace::sharedInstance();
    }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    void launch(const std::string& bundleIdentifier)
    {
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(bundleIdentifier)));
        runUntilIdle();
    }
    static std::shared_ptr<SHApplicationProcess> process(const std::string& bundleIdentifier)
    {
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
        return processes.empty() ? nullptr : processes.front();
    }
    std::shared_ptr<HTMainWorkspace> workspace;
};
