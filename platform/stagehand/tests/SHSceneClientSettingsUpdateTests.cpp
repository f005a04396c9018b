/*
 * Tests how client settings published through the scene manager reach a scene and the manager's
 * delegate, and which workspace and client bundle a scene reports. A recording delegate turns a
 * callback into one line of text, so a test can compare the number, order and content of the
 * callbacks at once. The delegate is set before anything is published. Nothing here runs the run
 * loop, so the tests rely on the callback having arrived by the time the publishing call returns.
 */
#include "SHStagehandTestSupport.h"

#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSSettingsDiff.h"
#include "stagehand/SHSceneManagerDelegate.h"

namespace {

// Writes down what the delegate hears of published client settings.
class RecordingDelegate : public SHSceneManagerDelegate {
public:
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>&) override
    {
        // Each key brings its own leading space, so the format below needs none between its first
        // two parts: "notes" with two keys reads "notes idleTimerDisabled statusBarStyle".
        std::string keys;
        for (const auto& key : diff->changedKeys())
            keys += " " + key;
        // The new style is read from the scene, not from an argument, so the line also shows that
        // the scene already held the new settings when the delegate was called.
        updates.push_back(FNFormat("%@%@ (old style %d, now %d)", scene->identifier(), keys, oldClientSettings->statusBarStyle(),
                                   scene->clientSettings()->statusBarStyle()));
    }
    std::vector<std::string> updates;
};

} // namespace

// Published client settings replace the scene's and reach the delegate with the changed keys and
// the old settings; the same settings again, or a scene the manager no longer has, change nothing.
TEST_F(SHStagehandTest, PublishedClientSettingsReachTheDelegate)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    scenes_->setDelegate(delegate);
    auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("notes", nullptr, nullptr, settings(true));
    auto published = std::make_shared<SHSceneClientSettings>();
    published->setStatusBarStyle(2);
    published->setIdleTimerDisabled(true);
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    // Changing the caller's object after publication must leave the scene at 2, which shows that
    // the two do not share it.
    published->setStatusBarStyle(3);
    EXPECT_EQ(scene->clientSettings()->statusBarStyle(), 2);
    // The copy has equal values, so it yields no changed keys and must add no line.
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, scene->clientSettings()->copy(), nullptr);
    scenes_->destroyScene(scene);
    // The published style is now 3 against the scene's 2, which would count as a change; the scene
    // having been destroyed is what must keep this silent.
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    EXPECT_EQ(delegate->updates, (std::vector<std::string>{"notes idleTimerDisabled statusBarStyle (old style 0, now 2)"}));
}

namespace {

// A delegate that also observes the scene manager.
class ObservingDelegate : public RecordingDelegate, public SHSceneManagerObserver {
public:
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& context) override
    {
        // The qualified name calls the base version directly; an unqualified call would dispatch
        // back to this override and recurse without end.
        RecordingDelegate::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(manager, scene, diff,
                                                                                                           oldClientSettings, context);
    }
};

} // namespace

// A delegate that also observes hears each publication once, as the delegate.
TEST_F(SHStagehandTest, DelegateThatObservesHearsPublicationsOnce)
{
    auto delegate = std::make_shared<ObservingDelegate>();
    scenes_->setDelegate(delegate);
    // Registered in both roles, the object would log two lines if the manager called it as
    // delegate and again as observer.
    scenes_->addObserver(delegate);
    auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("notes", nullptr, nullptr, settings(true));
    auto published = std::make_shared<SHSceneClientSettings>();
    published->setStatusBarStyle(2);
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    EXPECT_EQ(delegate->updates.size(), 1u);
    scenes_->removeObserver(delegate);
}

// Scenes made for a workspace, or by an in-process client of a bundle, say so.
TEST_F(SHStagehandTest, ScenesKnowTheirWorkspaceAndClientBundle)
{
    auto hosted = scenes_->createSceneWithIdentifierDisplayClientProcessWorkspaceIdentifierSettings("hosted", nullptr, nullptr, "com.example.ws",
                                                                                                   settings(true));
    auto local = scenes_->createSceneWithIdentifierDisplayClientBundleIdentifierSettings("local", nullptr, "com.example.ui", settings(true));
    auto plain = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("plain", nullptr, nullptr, settings(true));
    EXPECT_EQ(hosted->workspaceIdentifier(), std::optional<std::string>("com.example.ws"));
    EXPECT_EQ(local->clientBundleIdentifier(), "com.example.ui");
    EXPECT_FALSE(local->workspaceIdentifier());
    EXPECT_FALSE(plain->workspaceIdentifier());
    // No client bundle reads as an empty string, while no workspace reads as an empty optional.
    EXPECT_EQ(plain->clientBundleIdentifier(), "");
}
