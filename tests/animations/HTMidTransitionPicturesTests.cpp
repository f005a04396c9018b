#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"

#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "core/HTUIController.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "support/HTSnapshotManifest.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// The demo phone part-way through a launch, a return home and a swap, written as pictures for a
// person to look at ("mid-launch", "mid-return-home", "mid-swap" in the test images). The puzzle
// game's bundle brings a launch picture, which the boot ingests.
class HTMidTransitionPicturesTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTWriteBundleLaunchImage("Puzzler", "Default-667h-375w@2x.png");
        HTUnlockedShellTestCase::SetUp();
    }
    std::shared_ptr<GXImage> partWay(double seconds, const std::string& name)
    {
        advance(seconds);
        runUntilIdle();
        auto picture = HTRenderScreenToTestImage(name, 1);
        EXPECT_TRUE(picture) << name;
        return picture;
    }
};

} // namespace

// A launch, the return home and a swap, each caught part-way; the swap's pictures are the two
// applications' own views: the outgoing one a live snapshot of its scene, the incoming one (the
// puzzle game, launched by the swap) its launch picture until it is live.
TEST_F(HTMidTransitionPicturesTest, LaunchReturnHomeAndSwapPartWay)
{
    requestApplication(kNotes);
    ASSERT_TRUE(findInCurrentTransaction<HTUIAnimationZoomUpAppFromHome>());
    partWay(0.15, "mid-launch");
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));

    HTUIController::sharedInstance()->clickedMenuButton();
    runUntilIdle();
    ASSERT_TRUE(findInCurrentTransaction<HTUIAnimationZoomDownAppToHome>());
    partWay(0.15, "mid-return-home");
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());

    launch(kMaps);
    requestApplication(kPuzzler);
    auto swap = findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
    ASSERT_TRUE(swap);
    runUntilIdle();
    auto from = std::dynamic_pointer_cast<HTSceneLayoutElementAnimationWrapperView>(swap->fromView());
    auto to = std::dynamic_pointer_cast<HTSceneLayoutElementAnimationWrapperView>(swap->toView());
    ASSERT_TRUE(from && from->appView());
    ASSERT_TRUE(to && to->appView());
    EXPECT_EQ(from->appView()->application(), app(kMaps));
    EXPECT_EQ(from->appView()->displayMode(), HTAppViewDisplayModeLiveSnapshot);
    EXPECT_EQ(to->appView()->application(), app(kPuzzler));
    EXPECT_EQ(to->appView()->displayMode(), HTAppViewDisplayModeStaticContent);
    partWay(0.2, "mid-swap");
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_EQ(to->appView()->displayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_TRUE(to->isInvalidated());
}
