#include "SHStagehandTestSupport.h"

#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"

namespace {

class SHSceneDeactivationAssertionTest : public SHStagehandTest {
protected:
    void SetUp() override
    {
        notes_ = sceneFor(launch("com.example.notes"));
        maps_ = sceneFor(launch("com.example.maps"));
        daemon_ = sceneFor(processes_->startDaemonProcessForBundleIdentifier("com.example.daemon"));
        shell_ = scenes_->createSceneWithIdentifier("shell", nullptr);
        runUntilIdle();
        observer_->take();
    }
    std::shared_ptr<SHScene> sceneFor(const std::shared_ptr<SHApplicationProcess>& process)
    {
        return scenes_->createSceneWithIdentifierDisplayClientProcessSettings(process->bundleIdentifier(), nullptr, process,
                                                                              settings(false));
    }
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> assertion(int reason)
    {
        return std::make_shared<SHUIApplicationSceneDeactivationAssertion>(reason, scenes_);
    }
    // The deactivation reasons of notes, maps, the daemon's scene and the shell's, in that order.
    std::vector<std::uint32_t> reasons() const
    {
        std::vector<std::uint32_t> masks;
        for (const auto& scene : {notes_, maps_, daemon_, shell_})
            masks.push_back(scene->settings()->deactivationReasons());
        return masks;
    }
    static SHUIApplicationSceneDeactivationAssertion::Predicate only(const std::string& bundleIdentifier)
    {
        return [bundleIdentifier](const std::shared_ptr<SHScene>& scene) {
            return scene->clientProcess()->bundleIdentifier() == bundleIdentifier;
        };
    }

    std::shared_ptr<SHScene> notes_, maps_, daemon_, shell_;
};

using Masks = std::vector<std::uint32_t>;

} // namespace

// Acquired without a predicate, every application scene (not a daemon's, not the shell's) takes
// the reason through an update its client commits; relinquishing takes it away, once.
TEST_F(SHSceneDeactivationAssertionTest, AcquiringDeactivatesEveryApplicationScene)
{
    auto resignActive = assertion(5);
    resignActive->acquire();
    EXPECT_EQ(reasons(), (Masks{0x20, 0x20, 0, 0}));
    EXPECT_TRUE(notes_->settings()->deactivationReasonsContainReason(5));
    EXPECT_TRUE(notes_->isWaitingForResponse());
    runUntilIdle();
    EXPECT_EQ(notes_->committedSettings()->deactivationReasons(), 0x20u);
    EXPECT_EQ(observer_->take().size(), 6u); // willUpdate, willCommit, didCommit for each application

    resignActive->relinquish();
    EXPECT_EQ(reasons(), (Masks{0, 0, 0, 0}));
    runUntilIdle();
    observer_->take();
    resignActive->relinquish();
    EXPECT_TRUE(observer_->take().empty());
}

// Reasons of several assertions add up per scene; acquiring again replaces the predicate; an
// assertion that goes away is relinquished.
TEST_F(SHSceneDeactivationAssertionTest, PredicatesChooseTheScenesAndReasonsAddUp)
{
    auto gesture = assertion(0);
    auto overlay = assertion(7);
    gesture->acquireWithPredicate(only("com.example.notes"));
    overlay->acquire();
    EXPECT_EQ(reasons(), (Masks{0x81, 0x80, 0, 0}));
    gesture->acquireWithPredicate(only("com.example.maps"));
    EXPECT_EQ(reasons(), (Masks{0x80, 0x81, 0, 0}));
    overlay.reset();
    EXPECT_EQ(reasons(), (Masks{0, 0x1, 0, 0}));
}

// A scene made while an assertion is held starts deactivated, and a host's update cannot clear it.
TEST_F(SHSceneDeactivationAssertionTest, NewScenesAndHostUpdatesKeepTheReason)
{
    auto switcher = assertion(3);
    switcher->acquire();
    auto later = sceneFor(launch("com.example.later"));
    EXPECT_EQ(later->settings()->deactivationReasons(), 0x8u);
    scenes_->updateSceneWithSettingsTransitionContextCompletion(notes_, settings(true), nullptr);
    EXPECT_EQ(notes_->settings()->deactivationReasons(), 0x8u);
    EXPECT_THROW(SHUIApplicationSceneDeactivationAssertion(32, scenes_), std::exception);
}
