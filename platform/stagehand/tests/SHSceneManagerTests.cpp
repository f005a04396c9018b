#include "SHStagehandTestSupport.h"

#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSceneClientSettings.h"

#include <algorithm>
#include <optional>

using Lines = std::vector<std::string>;

namespace {

class SHSceneManagerTest : public SHStagehandTest {
protected:
    // A scene over the whole phone screen, at the level (the default one when none is given).
    std::shared_ptr<SHScene> screenScene(const std::string& identifier, const std::shared_ptr<SHApplicationProcess>& client,
                                         std::optional<double> level = std::nullopt, bool backgrounded = false,
                                         std::shared_ptr<SHSDisplay> display = nullptr)
    {
        auto made = settings(backgrounded);
        made->setFrame(FNRect::make(0, 0, 320, 568));
        if (level)
            made->setLevel(*level);
        return scenes_->createSceneWithIdentifierDisplayClientProcessSettings(identifier, std::move(display), client, made);
    }
    // The scene's client says these parts of it are opaque.
    void occlude(const std::shared_ptr<SHScene>& scene, std::vector<FNRect> parts)
    {
        auto occluding = std::make_shared<SHSceneClientSettings>();
        occluding->setOcclusions(std::move(parts));
        scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, occluding, nullptr);
    }
    std::shared_ptr<SHScene> createScene(const std::string& identifier, const std::shared_ptr<SHApplicationProcess>& client,
                                         std::vector<std::string>* commits = nullptr)
    {
        return scenes_->createSceneWithIdentifierDisplayClientProcessSettings(
            identifier, nullptr, client, settings(true), [commits](bool committed) {
                if (commits)
                    commits->push_back(committed ? "committed" : "failed");
            });
    }
};

} // namespace

// Creation and updates are told at once, observers seeing the old settings in willUpdate; each is
// committed later, in order, with transaction ids that keep increasing across scenes.
TEST_F(SHSceneManagerTest, UpdatesCommitInOrderWithIncreasingIDs)
{
    auto client = launch("com.example.notes");
    runUntilIdle();
    observer_->take();
    Lines commits;
    auto notes = createScene("notes", client, &commits);
    auto shell = scenes_->createSceneWithIdentifier("shell", nullptr);
    EXPECT_EQ(shell->clientProcess(), nullptr);
    EXPECT_TRUE(shell->display()->isMainDisplay());
    const std::uint32_t update = scenes_->updateSceneWithSettingsTransitionContextCompletion(
        notes, settings(false), nullptr, [&](bool committed) { commits.push_back(FNFormat("update %d", committed)); });
    EXPECT_EQ(update, 3u);
    EXPECT_FALSE(notes->settings()->isBackgrounded());
    EXPECT_EQ(observer_->take(), (Lines{"create notes", "create shell", "willUpdate notes backgrounded 1->0"}));
    runUntilIdle();
    // The client's first foreground commit brings its process to the foreground.
    EXPECT_EQ(observer_->take(), (Lines{"willCommit notes 1", "didCommit notes 1 1", "state 1001 2", "willCommit shell 2",
                                        "didCommit shell 2 1", "willCommit notes 3", "didCommit notes 3 1"}));
    EXPECT_EQ(commits, (Lines{"committed", "update 1"}));
}

// The settings a scene keeps are a copy: changing the object handed in changes nothing.
TEST_F(SHSceneManagerTest, SettingsAreCopied)
{
    auto given = settings(false);
    auto scene = scenes_->createSceneWithIdentifier("shell", given);
    given->setBackgrounded(true);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    EXPECT_TRUE(scene->settings()->isEqual(scene->settings()->copy().get()));
    EXPECT_FALSE(scene->settings()->isEqual(given.get()));
}

// A client that has not finished launching, or whose scenes hang, holds its commits (and the
// later ones of the same scene) while other scenes commit; when it dies they all fail, and its
// scenes are destroyed.
TEST_F(SHSceneManagerTest, WaitingClientsHoldCommitsUntilTheyDie)
{
    struct Case {
        const char* name;
        SHSimulatedLaunchBehavior behavior;
        bool runLaunch;
    };
    for (const Case& test : {Case{"launching", SHSimulatedLaunchBehavior::Hang, false},
                             Case{"hangScenes", SHSimulatedLaunchBehavior::HangScenes, true}}) {
        SCOPED_TRACE(test.name);
        processes_->setLaunchBehaviorForBundleIdentifier(test.name, test.behavior);
        auto client = launch(test.name);
        if (test.runLaunch)
            runUntilIdle();
        Lines commits;
        auto scene = createScene(test.name, client, &commits);
        scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings(false), nullptr, {});
        auto shell = scenes_->createSceneWithIdentifier(FNFormat("shell-%@", test.name), nullptr);
        runUntilIdle();
        observer_->take();
        // Short of the launch watchdog, which would end the hung launch.
        FNRunLoopTesting::advanceTimeForTesting(SHProcessManager::kLaunchWatchdogTimeout - 1);
        EXPECT_TRUE(commits.empty());
        EXPECT_TRUE(observer_->log.empty());

        processes_->simulateCrashOfProcess(client);
        runUntilIdle();
        Lines log = observer_->take();
        const std::string first = FNFormat("%u", scenes_->lastTransactionID() - 2);
        const std::string second = FNFormat("%u", scenes_->lastTransactionID() - 1);
        const std::string name = test.name;
        const Lines tail = {"willCommit " + name + " " + first,  "didCommit " + name + " " + first + " 0",
                            "willCommit " + name + " " + second, "didCommit " + name + " " + second + " 0",
                            "willDestroy " + name,                "didDestroy " + name};
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(Lines(log.end() - static_cast<long>(tail.size()), log.end()), tail);
        EXPECT_EQ(commits, (Lines{"failed"}));
        EXPECT_FALSE(scene->isValid());
        EXPECT_EQ(scenes_->sceneWithIdentifier(test.name), nullptr);
    }
}

// Destroying a scene tells willDestroy and didDestroy, invalidates it and fails its outstanding
// commit; updating it afterwards is refused with id 0.
TEST_F(SHSceneManagerTest, DestroyFailsOutstandingCommits)
{
    Lines commits;
    auto scene = createScene("shell", nullptr, &commits);
    scenes_->destroyScene(scene);
    EXPECT_FALSE(scene->isValid());
    bool refused = false;
    EXPECT_EQ(scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings(false), nullptr,
                                                                         [&](bool committed) { refused = !committed; }),
              0u);
    runUntilIdle();
    EXPECT_EQ(observer_->take(), (Lines{"create shell", "willDestroy shell", "didDestroy shell", "willCommit shell 1",
                                        "didCommit shell 1 0"}));
    EXPECT_EQ(commits, (Lines{"failed"}));
    EXPECT_TRUE(refused);
}

// Client settings compare by value; a setting put back to its default is no longer a difference.
TEST_F(SHSceneManagerTest, ClientSettingsDiffByKey)
{
    auto old = std::make_shared<SHSceneClientSettings>();
    auto changed = old->copy();
    changed->setStatusBarStyle(2);
    changed->setDefaultPNGName("Default");
    changed->setIdleTimerDisabled(true);
    changed->setIdleTimerDisabled(false);
    EXPECT_EQ(changed->changedKeysFromSettings(old),
              (Lines{SHSceneClientSettings::kDefaultPNGNameKey, SHSceneClientSettings::kStatusBarStyleKey}));
    changed->setStatusBarStyle(0);
    changed->setDefaultPNGName(std::nullopt);
    EXPECT_TRUE(changed->changedKeysFromSettings(old).empty());
    EXPECT_TRUE(changed->isEqual(old.get()));
}

// Keys set on either side, both or neither are told apart by value and named in order, once.
TEST_F(SHSceneManagerTest, ClientSettingsDiffNamesEachChangedKeyOnceInOrder)
{
    auto before = std::make_shared<SHSceneClientSettings>();
    before->setStatusBarStyle(1);
    before->setStatusBarHidden(true);
    before->setDefaultStatusBarStyle(3);
    auto after = std::make_shared<SHSceneClientSettings>();
    after->setStatusBarStyle(1);
    after->setDefaultPNGName("Default");
    after->setStatusBarContextIdentifier(5);
    after->setDefaultStatusBarStyle(4);
    Lines expected{SHSceneClientSettings::kDefaultPNGNameKey, SHSceneClientSettings::kDefaultStatusBarStyleKey,
                   SHSceneClientSettings::kStatusBarContextIdentifierKey, SHSceneClientSettings::kStatusBarHiddenKey};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after->changedKeysFromSettings(before), expected);
    EXPECT_EQ(before->changedKeysFromSettings(after), expected);
    // Against no settings at all, every key set differs.
    Lines own{SHSceneClientSettings::kDefaultStatusBarStyleKey, SHSceneClientSettings::kStatusBarHiddenKey,
              SHSceneClientSettings::kStatusBarStyleKey};
    std::sort(own.begin(), own.end());
    EXPECT_EQ(before->changedKeysFromSettings(nullptr), own);
    EXPECT_TRUE(before->changedKeysFromSettings(before->copy()).empty());
}

namespace {

// A scene above an application's scene, and whether the application's scene then counts as
// occluded.
struct SHOcclusionRow {
    const char* what;
    double level;
    bool backgrounded;
    bool otherDisplay;
    FNRect occlusion;
    bool occludes;
};

} // namespace

// Only a foreground scene above the application's, on its display, whose client occlusion covers
// all of the application's frame occludes it; an ignore-occlusion reason leaves it marked occluded
// but ignoring, and taking the occlusion away clears the mark again.
TEST_F(SHSceneManagerTest, OnlyAForegroundSceneAboveCoveringTheFrameOccludes)
{
    const FNRect whole = FNRect::make(0, 0, 1, 1);
    const SHOcclusionRow rows[] = {
        {"covering", 10, false, false, whole, true},
        {"below", -1, false, false, whole, false},
        {"backgrounded", 10, true, false, whole, false},
        {"on a car display", 10, false, true, whole, false},
        {"half of it", 10, false, false, FNRect::make(0, 0, 1, 0.5), false},
    };
    auto client = launch("com.example.notes");
    runUntilIdle();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto notes = screenScene("notes", client);
        auto display = row.otherDisplay ? std::make_shared<SHSDisplay>(SHSDisplayTypeCar, 7) : nullptr;
        auto over = screenScene("over", nullptr, row.level, row.backgrounded, display);
        EXPECT_FALSE(notes->settings()->isOccluded()) << "no occlusion carried yet";
        occlude(over, {row.occlusion});
        EXPECT_EQ(notes->settings()->isOccluded(), row.occludes);
        EXPECT_FALSE(notes->settings()->isIgnoringOcclusions());
        if (row.occludes) {
            auto ignoring = notes->settings()->copy();
            ignoring->addIgnoreOcclusionReason("launching");
            scenes_->updateSceneWithSettingsTransitionContextCompletion(notes, ignoring, nullptr);
            EXPECT_TRUE(notes->settings()->isOccluded());
            EXPECT_TRUE(notes->settings()->isIgnoringOcclusions());
            occlude(over, {});
            EXPECT_FALSE(notes->settings()->isOccluded());
        }
        scenes_->destroyScene(over);
        scenes_->destroyScene(notes);
        runUntilIdle();
    }
}

namespace {

// The scenes above an application's scene, each with its parts, and whether they occlude it
// together.
struct SHAddedOcclusionRow {
    const char* what;
    std::vector<std::vector<FNRect>> parts; // a scene each, all above
    double secondLevel;
    bool occludes;
};

} // namespace

// The parts of several scenes above add up: the top and bottom halves from two scenes, or left and
// right from one, occlude; a gap between them, or one half from a scene below, does not.
TEST_F(SHSceneManagerTest, PartsOfSeveralScenesAboveAddUp)
{
    const FNRect top = FNRect::make(0, 0, 1, 0.5), bottom = FNRect::make(0, 0.5, 1, 0.5);
    const SHAddedOcclusionRow rows[] = {
        {"halves from two scenes", {{top}, {bottom}}, 20, true},
        {"halves of one scene", {{FNRect::make(0, 0, 0.5, 1), FNRect::make(0.5, 0, 0.5, 1)}}, 20, true},
        {"overlapping thirds", {{FNRect::make(0, 0, 1, 0.4), FNRect::make(0, 0.3, 0.6, 0.7)}, {FNRect::make(0.5, 0.35, 0.5, 0.65)}}, 20,
         true},
        {"a gap between", {{FNRect::make(0, 0, 1, 0.45)}, {bottom}}, 20, false},
        {"one half from below", {{top}, {bottom}}, -1, false},
    };
    auto client = launch("com.example.notes");
    runUntilIdle();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto notes = screenScene("notes", client);
        std::vector<std::shared_ptr<SHScene>> above;
        for (std::size_t index = 0; index < row.parts.size(); ++index) {
            above.push_back(screenScene("over" + std::to_string(index), nullptr, index == 0 ? 10 : row.secondLevel));
            occlude(above.back(), row.parts[index]);
        }
        EXPECT_EQ(notes->settings()->isOccluded(), row.occludes);
        // Taking one scene's parts away leaves the others short of the frame.
        occlude(above.front(), {});
        EXPECT_FALSE(notes->settings()->isOccluded());
        for (const auto& over : above)
            scenes_->destroyScene(over);
        scenes_->destroyScene(notes);
        runUntilIdle();
    }
}
