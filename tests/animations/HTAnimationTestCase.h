/*
 * Lets a test drive an animation controller by hand on a virtual clock and read back, in order,
 * what the controller did. observed() creates a controller with the fixture's observer attached,
 * and the test then begins it. Calls from the base class land in the controller's hooks, and
 * notifications in the observer's events. The fixture also raises the shared workspace log level
 * for the length of a test and resets the run loop afterwards.
 */
#pragma once

#include "animations/HTUIAnimationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWTransaction.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What an observer of a controller heard, in order: "willBegin:YES", "didFinish", "didReveal",
// "didComplete".
class HTRecordingAnimationObserver : public HTUIAnimationControllerObserver {
public:
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&, bool willAnimate) override
    {
        events.push_back(willAnimate ? "willBegin:YES" : "willBegin:NO");
    }
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&) override
    {
        events.push_back("didFinish");
    }
    void animationControllerDidRevealApplication(const std::shared_ptr<HTUIAnimationController>&) override
    {
        events.push_back("didReveal");
    }
    // Records the same word for success and failure; a test that cares asks the controller's
    // isFailed().
    void transactionDidComplete(const std::shared_ptr<GWTransaction>&) override { events.push_back("didComplete"); }

    std::vector<std::string> events;
};

// A controller that animates until the test ends it, recording the hooks the base calls.
class HTManualAnimationController : public HTUIAnimationController {
public:
    using HTUIAnimationController::HTUIAnimationController;

    // _startAnimation() below merely records its call, so nothing ends the animation by itself. A
    // test calls finish() or fail(), or ends it through the stepper.
    void finish() { _noteAnimationDidFinish(); }
    void fail() { _noteAnimationDidFail(); }
    void commit(const std::shared_ptr<const GWAnimationSettings>& settings) { _noteAnimationDidCommitWithSettings(true, settings); }
    void addDependency(const std::shared_ptr<GWTransaction>& dependency) { _addStartTransactionDependency(dependency); }

    // Holds the base's calls in order, so a test can check sequence as well as presence.
    std::vector<std::string> hooks;
    std::vector<std::pair<std::string, bool>> completedDependencies;
    bool waitsForActivation = false;
    // Handed over when the base calls _setupStartDependencies(), so it must be filled before that.
    // addDependency() adds one directly.
    std::vector<std::shared_ptr<GWTransaction>> initialDependencies;

protected:
    bool _waitsForApplicationActivationIfNecessary() override { return waitsForActivation; }
    void _setupStartDependencies() override
    {
        hooks.push_back("setup");
        for (const auto& dependency : initialDependencies)
            _addStartTransactionDependency(dependency);
    }
    void _startTransactionDependencyDidComplete(const std::shared_ptr<GWTransaction>& dependency, bool succeeded) override
    {
        // Keeps the description and not the pointer, so the list compares as text and doesn't
        // prolong the dependency's life.
        completedDependencies.emplace_back(dependency->description(), succeeded);
    }
    // This and the three hooks below record without calling the base versions or animating
    // anything.
    void _prepareAnimation() override { hooks.push_back("prepare"); }
    void _startAnimation() override { hooks.push_back("start"); }
    void _cancelAnimation() override { hooks.push_back("cancel"); }
    void _cleanupAnimation() override { hooks.push_back("cleanup"); }
};

// A transaction that stays open until told, and may be interrupted.
class HTHeldTransaction : public GWTransaction {
public:
    // The milestone is added at construction, so the transaction is already held when it begins;
    // release() takes it off.
    HTHeldTransaction() { addMilestone("held"); }
    void release() { removeMilestone("held"); }

protected:
    bool _canBeInterrupted() const override { return true; }
};

// Virtual clock, captured log and the workspace log on at level 3.
class HTAnimationTestCase : public testing::Test {
protected:
    // Runs after the members are constructed, so log_ is already capturing. The logger is shared
    // by the process, which is why the destructor sets the level again, to -1 and not to a
    // remembered value.
    HTAnimationTestCase() { SHWorkspaceLogger::sharedInstance()->_setLevel(3); }
    ~HTAnimationTestCase() override
    {
        SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
        // The destructor's body runs before the members are destroyed, so the run loop is reset
        // while the virtual clock is still in place.
        FNRunLoopTesting::resetForTesting();
    }
    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    // Doesn't drain the run loop afterwards as a separate call; tests that wait for queued
    // completions follow it with runUntilIdle().
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    // Attaches the observer but doesn't begin the controller, leaving room for setup. Controllers
    // made here share one observer, so the events of two of them would mix in one list.
    template <typename T, typename... Args> std::shared_ptr<T> observed(Args&&... args)
    {
        auto controller = std::make_shared<T>(std::forward<Args>(args)...);
        controller->addObserver(observer_);
        return controller;
    }

    // Declared first and so destroyed last, after the log capture and the observer.
    FNVirtualClockScope clock_;
    FNLogCapture log_;
    std::shared_ptr<HTRecordingAnimationObserver> observer_ = std::make_shared<HTRecordingAnimationObserver>();
};
