#include "SHStagehandTestSupport.h"

#include "kernel/KNMemoryPressureSource.h"

#include <algorithm>
#include <map>

using Lines = std::vector<std::string>;

namespace {

class SHProcessManagerTest : public SHStagehandTest {};

} // namespace

// Nothing is told inside the launch call; the process exists at once, runs only after the delay,
// and observers hear add, will-launch, state change and did-launch in that order.
TEST_F(SHProcessManagerTest, LaunchRunsAfterTheDelay)
{
    for (double delay : {0.0, 2.0}) {
        SCOPED_TRACE(delay);
        processes_->setLaunchDelay(delay);
        bool success = false;
        auto process = launch("com.example.notes", &success);
        const int pid = process->pid();
        EXPECT_EQ(processes_->processForPID(pid), process);
        EXPECT_TRUE(observer_->log.empty());
        runUntilIdle();
        if (delay > 0) {
            EXPECT_EQ(observer_->take(), (Lines{FNFormat("add %d", pid), FNFormat("willLaunch %d", pid)}));
            EXPECT_FALSE(process->isRunning());
            FNRunLoopTesting::advanceTimeForTesting(delay);
        }
        Lines expected = {FNFormat("state %d 2", pid), FNFormat("didLaunch %d", pid)};
        if (delay == 0)
            expected.insert(expected.begin(), {FNFormat("add %d", pid), FNFormat("willLaunch %d", pid)});
        EXPECT_EQ(observer_->take(), expected);
        EXPECT_TRUE(success);
        EXPECT_TRUE(process->isRunning());
        EXPECT_TRUE(process->hasLaunched());
        EXPECT_EQ(process->state()->visibility(), SHProcessVisibilityBackground);
    }
    EXPECT_EQ(processes_->applicationProcessesForBundleIdentifier("com.example.notes").size(), 2u);
    EXPECT_NE(processes_->allApplicationProcesses()[0]->pid(), processes_->allApplicationProcesses()[1]->pid());
}

// What cannot be a bundle identifier launches nothing: the completion hears NO and no process is made.
TEST_F(SHProcessManagerTest, LaunchRefusesIdentifiersThatAreNone)
{
    for (const std::string identifier : {"", "..", "../etc", "com.example\nx"}) {
        SCOPED_TRACE(identifier);
        std::optional<bool> answer;
        auto process = processes_->launchApplicationProcessForBundleIdentifier(
            identifier, FNValue::dictionary(), [&](const auto&, bool success) { answer = success; });
        EXPECT_EQ(process, nullptr);
        runUntilIdle();
        EXPECT_EQ(answer, false);
    }
    EXPECT_TRUE(processes_->allApplicationProcesses().empty());
}

// Every way a process ends is reported once, in the same order, and ends a launch still under way
// with NO: a failed launch, a crash while hanging in launch, a kill, an exit with reason bits.
TEST_F(SHProcessManagerTest, EveryEndIsReportedOnce)
{
    struct Case {
        const char* name;
        SHSimulatedLaunchBehavior behavior;
        std::function<void(SHProcessManager&, const std::shared_ptr<SHApplicationProcess>&)> end;
        std::uint32_t exitReason;
        bool launched;
    };
    const std::vector<Case> cases = {
        {"fail", SHSimulatedLaunchBehavior::FailLaunch, {}, SHApplicationProcessExitContext::kExitReasonLaunchFailed, false},
        {"hang then crash", SHSimulatedLaunchBehavior::Hang,
         [](auto& manager, auto& process) { manager.simulateCrashOfProcess(process); },
         SHApplicationProcessExitContext::kExitReasonCrashed, false},
        {"kill", SHSimulatedLaunchBehavior::Normal,
         [](auto&, auto& process) { process->killForReasonAndReportWithDescriptionCompletion(3, true, "quit", {}); },
         SHApplicationProcessExitContext::kExitReasonTerminated, true},
        {"memory", SHSimulatedLaunchBehavior::Normal,
         [](auto& manager, auto& process) { manager.simulateExitOfProcess(process, 0x8); }, 0x8, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string identifier = std::string("com.example.") + test.name;
        std::replace(identifier.begin(), identifier.end(), ' ', '-');
        processes_->setLaunchBehaviorForBundleIdentifier(identifier, test.behavior);
        std::optional<bool> success;
        auto process = processes_->launchApplicationProcessForBundleIdentifier(
            identifier, FNValue::dictionary(), [&](std::shared_ptr<SHApplicationProcess>, bool launched) { success = launched; });
        const int pid = process->pid();
        runUntilIdle();
        EXPECT_EQ(process->hasLaunched(), test.launched);
        if (test.end) {
            test.end(*processes_, process);
            test.end(*processes_, process);
            processes_->simulateCrashOfProcess(process);
            runUntilIdle();
        }
        const Lines log = observer_->take();
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(Lines(log.end() - 4, log.end()),
                  (Lines{FNFormat("state %d 1", pid), FNFormat("didExit %d %u", pid, test.exitReason),
                         FNFormat("processDidExit %d", pid), FNFormat("remove %d", pid)}));
        EXPECT_EQ(std::count(log.begin(), log.end(), FNFormat("didExit %d %u", pid, test.exitReason)), 1);
        EXPECT_EQ(success, std::optional<bool>(test.launched));
        EXPECT_FALSE(process->isRunning());
        EXPECT_EQ(processes_->processForPID(pid), nullptr);
    }
}

// A kill answers YES after the exit was reported, NO for a process that is no longer running,
// and is recorded with its reason and description.
TEST_F(SHProcessManagerTest, KillCompletionAndRecord)
{
    auto process = launch("com.example.mail");
    runUntilIdle();
    std::vector<std::string> answers;
    process->killForReasonAndReportWithDescriptionCompletion(5, false, "user quit", [&](bool killed) {
        answers.push_back(FNFormat("%d exited=%d", killed, !processes_->processForPID(process->pid())));
    });
    process->killForReasonAndReportWithDescriptionCompletion(5, false, "again",
                                                             [&](bool killed) { answers.push_back(FNFormat("%d", killed)); });
    EXPECT_TRUE(answers.empty());
    runUntilIdle();
    EXPECT_EQ(answers, (Lines{"1 exited=1", "0"}));
    EXPECT_EQ(processes_->recordForTesting(),
              (Lines{FNFormat("launch com.example.mail %d", process->pid()),
                     FNFormat("kill %d reason 5 report 0 user quit", process->pid()),
                     FNFormat("kill %d reason 5 report 0 again", process->pid())}));

    // One nobody launched has no manager to end it.
    auto loose = std::make_shared<SHApplicationProcess>("com.example.loose", 77);
    bool killed = true;
    loose->killForReasonAndReportWithDescriptionCompletion(1, false, "", [&](bool answer) { killed = answer; });
    runUntilIdle();
    EXPECT_FALSE(killed);
}

// A debugging change is told once per change, on the main queue.
TEST_F(SHProcessManagerTest, DebuggingChangesAreTold)
{
    auto process = launch("com.example.notes");
    runUntilIdle();
    observer_->take();
    processes_->setProcessBeingDebugged(process, true);
    processes_->setProcessBeingDebugged(process, true);
    EXPECT_TRUE(process->isBeingDebugged());
    EXPECT_TRUE(observer_->log.empty());
    runUntilIdle();
    EXPECT_EQ(observer_->take(), (Lines{FNFormat("debugging %d 1", process->pid())}));
}

// Observers are held weakly: one that dies is skipped, and removing one stops its callbacks.
TEST_F(SHProcessManagerTest, ObserversAreWeak)
{
    auto dying = SHRecordingObserver::make();
    auto removed = SHRecordingObserver::make();
    processes_->addObserver(dying);
    processes_->addObserver(removed);
    processes_->removeObserver(removed);
    dying.reset();
    launch("com.example.notes");
    runUntilIdle();
    EXPECT_TRUE(removed->log.empty());
    EXPECT_EQ(observer_->log.size(), 4u);
}

namespace {

constexpr std::uint64_t kFootprint = 100u << 20;

// Processes of one footprint each, under a limit counted in footprints; a launch comes to the
// front as a user's would, the one before going to the background.
class SHProcessManagerMemoryTest : public SHProcessManagerTest {
protected:
    explicit SHProcessManagerMemoryTest()
    {
        processes_->setDefaultApplicationFootprint(kFootprint);
        KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureNormal);
    }
    ~SHProcessManagerMemoryTest() override { KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureNormal); }

    void setLimit(std::uint64_t footprints) { processes_->setApplicationMemoryLimit(footprints * kFootprint); }

    std::shared_ptr<SHApplicationProcess> launchInFront(const std::string& name)
    {
        auto process = launch("com.example." + name);
        runUntilIdle();
        for (const auto& scene : front_)
            scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings(true), nullptr, {});
        front_.clear();
        if (process->isRunning()) {
            front_.push_back(scenes_->createSceneWithIdentifierDisplayClientProcessSettings(name, nullptr, process, settings(false), {}));
            runUntilIdle();
        }
        return process;
    }

    // The processes ended for memory so far, by bundle identifier, in order.
    Lines endedForMemory()
    {
        Lines ended;
        for (const auto& line : observer_->take())
            for (const auto& [pid, name] : names_)
                if (line == FNFormat("didExit %d %u", pid, SHApplicationProcessExitContext::kExitReasonKilledForMemory))
                    ended.push_back(name);
        return ended;
    }
    void name(const std::shared_ptr<SHApplicationProcess>& process) { names_[process->pid()] = process->bundleIdentifier().substr(12); }

    std::vector<std::shared_ptr<SHScene>> front_;
    std::map<int, std::string> names_;
};

} // namespace

// A launch that needs more than the limit ends background applications for memory: those that
// only wait first, the one seen longest ago first, then those playing audio; never the front
// application or one being debugged.
TEST_F(SHProcessManagerMemoryTest, LaunchEndsBackgroundApplicationsByBand)
{
    setLimit(4);
    auto waiting = launch("com.example.waiting"); // launched in the background, never seen
    runUntilIdle();
    name(waiting);
    for (const char* each : {"mail", "music", "maps"})
        name(launchInFront(each));
    auto music = processes_->applicationProcessesForBundleIdentifier("com.example.music").front();
    music->setNowPlayingWithAudio(true);
    EXPECT_EQ(endedForMemory(), Lines{});

    const auto launchAndName = [&](const char* each) { name(launchInFront(each)); };
    struct Step {
        const char* launch;
        Lines ended;
    };
    const Step steps[] = {
        {"notes", {"waiting"}}, // never seen goes before the others
        {"clock", {"mail"}},
        {"photos", {"maps"}}, // the front one at the launch before is background now
        {"debugged", {"notes"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.launch);
        launchAndName(step.launch);
        EXPECT_EQ(endedForMemory(), step.ended);
    }
    auto debugged = processes_->applicationProcessesForBundleIdentifier("com.example.debugged").front();
    processes_->setProcessBeingDebugged(debugged, true);
    runUntilIdle();
    setLimit(2);
    // Only the music, the debugged one (in front) and those waiting remain: the waiting go, then the music.
    launchAndName("camera");
    EXPECT_EQ(endedForMemory(), (Lines{"clock", "photos", "music"}));
    EXPECT_TRUE(debugged->isRunning());
    EXPECT_EQ(processes_->applicationMemoryInUse(), 2 * kFootprint);
    EXPECT_EQ(std::count_if(processes_->recordForTesting().begin(), processes_->recordForTesting().end(),
                            [](const std::string& line) { return line.starts_with("memory "); }),
              7);
}

// The memory-status sources hear pressure once the use passes nine tenths of the limit, and
// normal again only under three quarters of it.
TEST_F(SHProcessManagerMemoryTest, PressureFollowsTheUse)
{
    setLimit(20);
    std::vector<std::shared_ptr<SHApplicationProcess>> running;
    std::vector<unsigned> statuses;
    const auto note = [&] { statuses.push_back(KNMemoryPressureSource::simulatedStatus()); };
    for (int count = 1; count <= 19; ++count) {
        running.push_back(launch(FNFormat("com.example.app%d", count)));
        runUntilIdle();
        if (count == 18 || count == 19)
            note();
    }
    for (int count = 19; count > 14; --count) {
        processes_->simulateCrashOfProcess(running[count - 1]);
        runUntilIdle();
        if (count - 1 == 15 || count - 1 == 14)
            note();
    }
    EXPECT_EQ(statuses, (std::vector<unsigned>{kKNMemoryPressureNormal, kKNMemoryPressureWarn, kKNMemoryPressureWarn,
                                               kKNMemoryPressureNormal}));
    EXPECT_EQ(endedForMemory(), Lines{});
}

// A launch that never finishes is ended by the launch watchdog once its time-out (times the
// launch's scale factor) passes, and its completion hears NO; a launch that finished in time, or a
// process being debugged, is left running.
TEST_F(SHProcessManagerTest, TheLaunchWatchdogEndsALaunchThatNeverFinishes)
{
    struct Case {
        const char* name;
        SHSimulatedLaunchBehavior behavior;
        double scale;
        bool debugged;
        bool ended;
    };
    const Case cases[] = {
        {"hang", SHSimulatedLaunchBehavior::Hang, 1, false, true},
        {"hang-twice-as-long", SHSimulatedLaunchBehavior::Hang, 2, false, true},
        {"hang-no-scale", SHSimulatedLaunchBehavior::Hang, -1, false, true},
        {"hang-debugged", SHSimulatedLaunchBehavior::Hang, 1, true, false},
        {"normal", SHSimulatedLaunchBehavior::Normal, 1, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string identifier = std::string("com.example.") + test.name;
        processes_->setLaunchBehaviorForBundleIdentifier(identifier, test.behavior);
        std::optional<bool> success;
        auto process = processes_->launchApplicationProcessForBundleIdentifier(
            identifier, FNValue::dictionary(), {}, [&](std::shared_ptr<SHApplicationProcess>, bool launched) { success = launched; },
            test.scale);
        if (test.debugged)
            processes_->setProcessBeingDebugged(process, true);
        runUntilIdle();
        const double timeout = SHProcessManager::kLaunchWatchdogTimeout * (test.scale > 0 ? test.scale : 1);
        FNRunLoopTesting::advanceTimeForTesting(timeout - 0.5);
        runUntilIdle();
        EXPECT_FALSE(process->hasExited()) << "not before its time-out";
        FNRunLoopTesting::advanceTimeForTesting(1);
        runUntilIdle();
        EXPECT_EQ(process->hasExited(), test.ended);
        if (test.ended) {
            EXPECT_EQ(success, std::optional<bool>(false));
            ASSERT_TRUE(process->exitContext());
            EXPECT_EQ(process->exitContext()->exitReason(), SHApplicationProcessExitContext::kExitReasonLaunchTimedOut);
        } else {
            EXPECT_EQ(success.has_value(), test.behavior == SHSimulatedLaunchBehavior::Normal);
            processes_->simulateCrashOfProcess(process);
            runUntilIdle();
        }
        observer_->take();
    }
}
