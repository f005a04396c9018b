/*
 * Checks how scene changes reach a scene monitor, and how settings diffs reach inspectors. The
 * fixture installs one recording delegate on both the monitor and the scene manager, so their
 * callbacks land in a single log and the order between the two can be compared. The monitor tests
 * act on the scene manager, turn the run loop where a client has to answer, and compare the log
 * with what they expect. The inspector test goes past monitor and manager and feeds diffs straight
 * to the inspectors.
 */
#include "SHStagehandTestSupport.h"

#include "stagehand/SHSSceneClientSettingsDiffInspector.h"
#include "stagehand/SHSSceneSettingsDiffInspector.h"
#include "stagehand/SHSSettingsDiff.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManagerDelegate.h"
#include "stagehand/SHSceneMonitor.h"
#include "stagehand/SHSceneMonitorDelegate.h"

using Lines = std::vector<std::string>;

namespace {

// Joins the changed keys with commas in the order the diff lists them; the first key gets no comma
// because text is still empty, and a diff without keys gives an empty string.
std::string keys(const std::shared_ptr<SHSSettingsDiff>& diff)
{
    std::string text;
    for (const auto& key : diff->changedKeys())
        text += (text.empty() ? "" : ",") + key;
    return text;
}

// Writes what a monitor tells it, and what the scene manager tells its delegate, as short lines.
class SHRecordingMonitorDelegate : public SHSceneMonitorDelegate, public SHSceneManagerDelegate {
public:
    Lines log;

    void sceneMonitorSceneWasCreated(SHSceneMonitor&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("created " + scene->identifier());
    }
    void sceneMonitorSceneWasDestroyed(SHSceneMonitor&, const std::shared_ptr<SHScene>& scene) override
    {
        log.push_back("destroyed " + scene->identifier());
    }
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(SHSceneMonitor&, const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                    const std::shared_ptr<SHSceneSettings>&) override
    {
        log.push_back("settings " + keys(diff));
    }
    void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(SHSceneMonitor&,
                                                                             const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                             const std::shared_ptr<SHSceneSettings>&) override
    {
        log.push_back("effective " + keys(diff));
    }
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(SHSceneMonitor&,
                                                                          const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                          const std::shared_ptr<FNObject>& context) override
    {
        log.push_back(FNFormat("client %@%@", keys(diff), context ? " with context" : ""));
    }
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<SHSceneClientSettings>& old, const std::shared_ptr<FNObject>&) override
    {
        // The style is read from the old settings, so a change from 0 to 1 logs 0, which shows
        // that the delegate gets the state before the update.
        log.push_back(FNFormat("delegate %@ %@ old style %d", scene->identifier(), keys(diff), old->statusBarStyle()));
    }
};

class SHSceneMonitorTest : public SHStagehandTest {
protected:
    void SetUp() override
    {
        monitor_->setDelegate(delegate_);
        scenes_->setDelegate(delegate_);
    }
    static std::shared_ptr<SHSceneClientSettings> clientSettings(int statusBarStyle, double preferredLevel = 0)
    {
        auto settings = std::make_shared<SHSceneClientSettings>();
        settings->setStatusBarStyle(statusBarStyle);
        settings->setPreferredLevel(preferredLevel);
        return settings;
    }

    // scenes_ belongs to the base fixture, whose members exist before this initializer runs. The
    // identifier is the one the tests give to the scene they want followed.
    std::shared_ptr<SHSceneMonitor> monitor_ = std::make_shared<SHSceneMonitor>("com.example.notes", scenes_);
    std::shared_ptr<SHRecordingMonitorDelegate> delegate_ = std::make_shared<SHRecordingMonitorDelegate>();
};

} // namespace

// A monitor hears its own scene's whole life: creation, the host's changes at once, the client's
// commit of them later, the client's own settings (after the manager's delegate), destruction.
TEST_F(SHSceneMonitorTest, MonitorFollowsItsSceneOnly)
{
    auto client = launch("com.example.notes");
    auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("com.example.notes", nullptr, client,
                                                                                settings(true));
    scenes_->createSceneWithIdentifier("other", settings(false));
    EXPECT_EQ(monitor_->scene(), scene);
    // The scene exists but its client has committed nothing yet, so no settings are in effect
    // until the loop has run.
    EXPECT_EQ(monitor_->effectiveSceneSettings(), nullptr);
    runUntilIdle();
    EXPECT_TRUE(monitor_->effectiveSceneSettings()->isBackgrounded());
    scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings(false), nullptr);
    runUntilIdle();
    // The client keeps the status-bar window it told at its first commit.
    auto restyled = scene->clientSettings()->copy();
    // The copy keeps the diff to one key, style 0 to 1. Settings built with clientSettings(1)
    // would also differ in statusBarContextIdentifier, and the expected lines would name two keys.
    restyled->setStatusBarStyle(1);
    EXPECT_TRUE(scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, restyled, std::make_shared<FNObject>()));
    scenes_->destroyScene(scene);
    // Exact comparison also proves absences: no line for other, and no settings line for the
    // creation itself. The first effective line names many keys because nothing was in effect
    // before it; the later one names only backgrounded. Both client changes show the delegate line
    // ahead of the client line.
    EXPECT_EQ(delegate_->log, (Lines{"created com.example.notes", "effective frame,level,interfaceOrientation,backgrounded,"
                                     "occluded,underLock,ignoringOcclusions,deactivationReasons,ignoreOcclusionReasons,canShowAlerts,"
                                     "statusBarStyleOverridesToSuppress,deviceOrientationEventsEnabled",
                                     "delegate com.example.notes statusBarContextIdentifier old style 0",
                                     "client statusBarContextIdentifier", "settings backgrounded", "effective backgrounded",
                                     "delegate com.example.notes statusBarStyle old style 0",
                                     "client statusBarStyle with context", "destroyed com.example.notes"}));
    EXPECT_EQ(monitor_->scene(), nullptr);
}

// An invalidated monitor tells nothing more and no longer has a scene.
TEST_F(SHSceneMonitorTest, InvalidatedMonitorIsSilent)
{
    // Invalidation comes before a scene with the monitored identifier is made, so the empty log
    // covers both creation and destruction.
    monitor_->invalidate();
    auto scene = scenes_->createSceneWithIdentifier("com.example.notes", nullptr);
    EXPECT_FALSE(monitor_->isValid());
    EXPECT_EQ(monitor_->scene(), nullptr);
    scenes_->destroyScene(scene);
    EXPECT_TRUE(delegate_->log.empty());
}

// Publications that change nothing tell nobody; a scene that is gone or whose client exited is refused.
TEST_F(SHSceneMonitorTest, ClientSettingsPathRefusesWhatCannotBePublished)
{
    auto client = launch("com.example.notes");
    runUntilIdle();
    auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("com.example.notes", nullptr, client, nullptr);
    delegate_->log.clear();
    // Default settings count as no change here because the loop has not run since the creation, so
    // the client's first commit, which brings statusBarContextIdentifier, has not happened. The
    // call still returns true: an unchanged publication is accepted, not refused.
    EXPECT_TRUE(scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, clientSettings(0), nullptr));
    EXPECT_TRUE(delegate_->log.empty());
    processes_->simulateCrashOfProcess(client);
    // Style 1 would be a real change, so it is the ended client that makes the call return false.
    EXPECT_FALSE(scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, clientSettings(1), nullptr));
    auto stray = std::make_shared<SHScene>("stray", nullptr);
    EXPECT_FALSE(scenes_->simulateClientSettingsUpdateForSceneTransitionContext(stray, clientSettings(1), nullptr));
    EXPECT_TRUE(delegate_->log.empty());
}

// Inspectors run the blocks of the keys a diff names, in order, with its context, until removed.
TEST_F(SHSceneMonitorTest, InspectorsReactToTheirKeys)
{
    Lines ran;
    SHSSceneClientSettingsDiffInspector external;
    external.observePreferredLevelWithBlock([&](const auto&) { ran.push_back("level"); });
    external.observePreferredSceneHostIdentifierWithBlock([&](const auto& context) {
        ran.push_back(context ? "host with context" : "host");
    });
    SHSSceneSettingsDiffInspector scene;
    scene.observeIsBackgroundedWithBlock([&](const auto&) { ran.push_back("backgrounded"); });
    scene.observeFrameWithBlock([&](const auto&) { ran.push_back("frame"); });

    auto hosted = clientSettings(0, 3);
    hosted->setPreferredSceneHostIdentifier("com.example.host");
    // The first diff changes the level from 0 to 3 and the host, the second only the style, which
    // no block observes, and the third only backgrounded, so the frame block stays quiet. Each
    // diff goes through both inspectors, which also checks that one kind's diff does not set off
    // the other's blocks.
    const struct {
        std::shared_ptr<SHSSettingsDiff> diff;
        Lines expected;
    } cases[] = {
        {SHSSettingsDiff::diffFromClientSettingsToClientSettings(clientSettings(0), hosted), {"level", "host with context"}},
        {SHSSettingsDiff::diffFromClientSettingsToClientSettings(clientSettings(0), clientSettings(2)), {}},
        {SHSSettingsDiff::diffFromSceneSettingsToSceneSettings(settings(true), settings(false)), {"backgrounded"}},
    };
    for (const auto& test : cases) {
        ran.clear();
        external.inspectDiffWithContext(test.diff, std::make_shared<FNObject>());
        scene.inspectDiffWithContext(test.diff, nullptr);
        EXPECT_EQ(ran, test.expected) << test.diff->description();
    }
    external.removeAllObservers();
    ran.clear();
    // This diff ran two blocks above, so an empty list now comes from the removal.
    external.inspectDiffWithContext(cases[0].diff, nullptr);
    EXPECT_TRUE(ran.empty());
}
