#pragma once

#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

// A demo device (the phone unless told) booted, unlocked and at rest on the home screen;
// applications are launched through the workspace and their processes found through the simulated
// process manager.
class HTUnlockedShellTestCase : public HTShellTestCase {
protected:
    explicit HTUnlockedShellTestCase(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        // The unlock fades the lock screen away before the home screen is at rest; the user has
        // just touched the screen then.
        runTransitions();
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(false);
        runUntilIdle();
        workspace = HTMainWorkspace::sharedInstance();
    }
    // The ended shell's workspace goes with it; the new shell's, as it boots, is at hand.
    void shellWillEnd() override { workspace.reset(); }
    void shellDidBoot() override { workspace = HTMainWorkspace::sharedInstance(); }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    void launch(const std::string& bundleIdentifier)
    {
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(bundleIdentifier)));
        runTransitions();
    }
    // Asks the workspace for the application in the primary role and runs the main queue: the
    // transition has begun, the clock has not moved.
    void requestApplication(const std::string& bundleIdentifier)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)),
                                               HTLayoutRolePrimary);
            });
        });
        runUntilIdle();
    }
    // A display of the type connected through the simulated display server, and its callbacks run.
    std::shared_ptr<SHSDisplay> connectDisplay(SHSDisplayType type, FNRect bounds = FNRect::make(0, 0, 1920, 1080))
    {
        auto display = SHDisplayManager::sharedInstance()->connectDisplayWithType(type, bounds);
        runUntilIdle();
        return display;
    }
    static std::shared_ptr<SHApplicationProcess> process(const std::string& bundleIdentifier)
    {
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
        return processes.empty() ? nullptr : processes.front();
    }
    // The first transaction of the type among the current transaction and its descendants.
    template <typename T> std::shared_ptr<T> findInCurrentTransaction() const
    {
        std::vector<std::shared_ptr<GWTransaction>> stack{workspace->currentTransaction()};
        while (!stack.empty()) {
            auto transaction = stack.back();
            stack.pop_back();
            if (!transaction)
                continue;
            if (auto found = std::dynamic_pointer_cast<T>(transaction))
                return found;
            for (const auto& child : transaction->childTransactions())
                stack.push_back(child);
        }
        return nullptr;
    }
    std::shared_ptr<HTMainWorkspace> workspace;
};

// The demo tablet, where split screen is on: layouts are asked for by role.
class HTSplitScreenTestCase : public HTUnlockedShellTestCase {
protected:
    HTSplitScreenTestCase() : HTUnlockedShellTestCase("demo-tablet") {}
    // Requests the layout with the applications (nil for none) in the primary and side roles.
    void show(const std::string& primary, const std::string& side)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(primary)), HTLayoutRolePrimary);
                if (!side.empty())
                    context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(side)), HTLayoutRoleSide);
            });
        });
        settle();
    }
    // Split layouts move their views over time: the transition ends once they have.
    void settle()
    {
        runUntilIdle();
        advance(1.0);
        runTransitions();
    }
    static std::string identifierIn(HTLayoutRole role)
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        auto element = state ? state->elementWithRole(role) : nullptr;
        return element ? element->identifier() : "";
    }
};
