/*
 * Provides a fixture whose process and scene managers report to one observer, so that a test can
 * compare the order of callbacks across both as plain strings. The observer hears of a process
 * from the process manager, then registers with that process to receive its launch, state and exit
 * callbacks as well. Work left on the run loop is driven by runUntilIdle, after which take() hands
 * over the lines and starts a new list.
 */
#pragma once

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHApplicationProcessObserver.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHProcessManagerObserver.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHSceneSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Writes every process and scene callback it hears into one log, as short lines.
class SHRecordingObserver : public SHProcessManagerObserver,
                            public SHApplicationProcessObserver,
                            public SHSceneManagerObserver {
public:
    // Lines stand in order of arrival, whichever of the three interfaces they came through. Their
    // wording is what a test compares, so changing a format changes the expected lists.
    std::vector<std::string> log;

    // SHProcessManagerObserver: also watches every process it is told of.
    void processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>&,
                                     const std::shared_ptr<SHApplicationProcess>& process) override
    {
        // Logged before registering, so "add 12" stands ahead of any line that process 12 causes
        // through its own observers.
        log.push_back(FNFormat("add %d", process->pid()));
        // Without this registration the SHApplicationProcessObserver callbacks below would not
        // arrive. It relies on weakSelf having been set by make().
        process->addObserver(self());
    }
    void processManagerDidRemoveProcess(const std::shared_ptr<SHProcessManager>&,
                                        const std::shared_ptr<SHApplicationProcess>& process) override
    {
        // The registration made in processManagerDidAddProcess is left in place here.
        log.push_back(FNFormat("remove %d", process->pid()));
    }
    void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) override
    {
        // The longer word keeps this line apart from the "didExit" line of
        // applicationProcessDidExitWithContext, which also carries a reason.
        log.push_back(FNFormat("processDidExit %d", process->pid()));
    }

    // SHApplicationProcessObserver
    void applicationProcessWillLaunch(const std::shared_ptr<SHApplicationProcess>& process) override
    {
        log.push_back(FNFormat("willLaunch %d", process->pid()));
    }
    void applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>& process) override
    {
        log.push_back(FNFormat("didLaunch %d", process->pid()));
    }
    void processStateDidChangeFromStateToState(const std::shared_ptr<SHApplicationProcess>& process,
                                               std::shared_ptr<SHProcessState>, std::shared_ptr<SHProcessState> to) override
    {
        // Only the new state is logged, as the number of its enumerator: process 12 entering a
        // task state of value 2 gives "state 12 2". The new state is dereferenced, so it must not
        // be null.
        log.push_back(FNFormat("state %d %d", process->pid(), static_cast<int>(to->taskState())));
    }
    void applicationProcessDebuggingStateDidChange(const std::shared_ptr<SHApplicationProcess>& process) override
    {
        // The callback carries no flag, so the value is read from the process at the moment of the
        // call.
        log.push_back(FNFormat("debugging %d %d", process->pid(), process->isBeingDebugged()));
    }
    void applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                              std::shared_ptr<SHApplicationProcessExitContext> context) override
    {
        // The reason is printed in decimal, so 0x10 would read as 16. The context must not be
        // null.
        log.push_back(FNFormat("didExit %d %u", process->pid(), context->exitReason()));
    }

    // SHSceneManagerObserver
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>&) override
    {
        log.push_back("create " + scene->identifier());
    }
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                  const std::shared_ptr<SHScene>& scene,
                                                                  std::shared_ptr<SHSceneSettings> newSettings,
                                                                  std::shared_ptr<FNObject>) override
    {
        // The old value comes from the scene and the new one from the argument, as in "willUpdate
        // app backgrounded 0->1". This depends on the callback arriving before the scene takes the
        // new settings; afterwards both numbers would be the same.
        log.push_back(FNFormat("willUpdate %@ backgrounded %d->%d", scene->identifier(), scene->settings()->isBackgrounded(),
                               newSettings->isBackgrounded()));
    }
    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<SHSceneManager>&,
                                                           const std::shared_ptr<SHScene>& scene,
                                                           std::uint32_t transactionID) override
    {
        // The transaction number lets a test pair this line with the matching didCommit.
        log.push_back(FNFormat("willCommit %@ %u", scene->identifier(), transactionID));
    }
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>&,
                                                                 const std::shared_ptr<SHScene>& scene,
                                                                 std::uint32_t transactionID, bool success) override
    {
        // The last number is the outcome: "didCommit app 3 1" is a success of transaction 3, and a
        // final 0 a failure.
        log.push_back(FNFormat("didCommit %@ %u %d", scene->identifier(), transactionID, success));
    }
    void sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("willDestroy " + scene->identifier());
    }
    void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("didDestroy " + scene->identifier());
    }

    // Null for an observer that was not created through make(), since weakSelf is then empty.
    std::shared_ptr<SHRecordingObserver> self() { return weakSelf.lock(); }
    // Weak because a shared pointer to itself would keep the observer alive forever.
    std::weak_ptr<SHRecordingObserver> weakSelf;

    // The link to itself can only be set once a shared_ptr owns the object, so the constructor
    // could not do it. Create observers here and not with make_shared directly.
    static std::shared_ptr<SHRecordingObserver> make()
    {
        auto observer = std::make_shared<SHRecordingObserver>();
        observer->weakSelf = observer;
        return observer;
    }
    // The log so far, emptied.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

// Fresh process and scene managers on a virtual clock, with a recording observer on both.
class SHStagehandTest : public testing::Test {
protected:
    // Registers before a test can launch anything, so the first "add" line is not missed.
    SHStagehandTest()
    {
        processes_->addObserver(observer_);
        scenes_->addObserver(observer_);
    }
    // A destructor's body runs before the members are destroyed, so the run loop is reset while
    // the managers and the virtual clock still exist.
    ~SHStagehandTest() override { FNRunLoopTesting::resetForTesting(); }

    // The flag is written only when the completion runs, so it must stay alive until then and
    // keeps its earlier value meanwhile. Pass null when the outcome does not matter.
    std::shared_ptr<SHApplicationProcess> launch(const std::string& bundleIdentifier, bool* success = nullptr)
    {
        return processes_->launchApplicationProcessForBundleIdentifier(
            bundleIdentifier, FNValue::dictionary(), [success](std::shared_ptr<SHApplicationProcess>, bool launched) {
                if (success)
                    *success = launched;
            });
    }
    static std::shared_ptr<SHSceneSettings> settings(bool backgrounded)
    {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setBackgrounded(backgrounded);
        return settings;
    }
    static void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }

    // Declared first, so it is built before the managers and destroyed after them; they live
    // entirely within the virtual clock's scope.
    FNVirtualClockScope clock_;
    std::shared_ptr<SHProcessManager> processes_ = std::make_shared<SHProcessManager>();
    std::shared_ptr<SHSceneManager> scenes_ = std::make_shared<SHSceneManager>();
    std::shared_ptr<SHRecordingObserver> observer_ = SHRecordingObserver::make();
};
