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
        std::string keys;
        for (const auto& key : diff->changedKeys())
            keys += " " + key;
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
    published->setStatusBarStyle(3);
    EXPECT_EQ(scene->clientSettings()->statusBarStyle(), 2);
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, scene->clientSettings()->copy(), nullptr);
    scenes_->destroyScene(scene);
    scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    EXPECT_EQ(delegate->updates, (std::vector<std::string>{"notes idleTimerDisabled statusBarStyle (old style 0, now 2)"}));
}
