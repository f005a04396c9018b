#include "support/HTDemoDevice.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "foundation/FNAssert.h"

#include <gtest/gtest.h>

namespace {


// The demo tablet with split screen on and the notes application in front; a slide from the
// edge brings the maps application in as the side application, the gesture scripted.
class HTSideAppSlideGestureTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, "");
        ASSERT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    }
    // Starts the slide of the maps application as the current transaction.
    void beginSlide()
    {
        HTMainWorkspace::sharedInstance()->requestTransitionWithBuilder([this](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setEventLabel("SideAppSlide");
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kMaps)), HTLayoutRoleSide);
            });
            request->setTransactionProvider([this](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                slide = std::make_shared<HTSideAppSlideGestureWorkspaceTransaction>(request);
                slide->setGestureRecognizer(recognizer);
                return slide;
            });
        });
        runTransitions();
        ASSERT_TRUE(slide);
        ASSERT_TRUE(slide->waitingForGestureToComplete());
    }
    std::shared_ptr<PWGestureRecognizer> recognizer = std::make_shared<PWGestureRecognizer>();
    std::shared_ptr<HTSideAppSlideGestureWorkspaceTransaction> slide;
};

// Abandoned before the threshold: nothing is activated and the slide ends.
TEST_F(HTSideAppSlideGestureTest, AbandonedBeforeTheThresholdActivatesNothing)
{
    beginSlide();
    slide->finishWithCompletionType(0);
    runTransitions();
    EXPECT_TRUE(slide->isComplete());
    EXPECT_EQ(slide->activateSideAppTransaction(), nullptr);
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
}

// Past the threshold the activation waits for the gesture; completing it brings the side
// application in. Crossing the threshold again starts nothing more.
TEST_F(HTSideAppSlideGestureTest, CompletedAfterTheThresholdActivatesTheSideApplication)
{
    beginSlide();
    slide->notePassedSideAppActivationThreshold();
    auto activation = slide->activateSideAppTransaction();
    ASSERT_TRUE(activation);
    slide->notePassedSideAppActivationThreshold();
    EXPECT_EQ(slide->activateSideAppTransaction(), activation);
    runTransitions();
    EXPECT_FALSE(activation->isComplete());
    EXPECT_TRUE(activation->isWaitingForMilestone("animationFinished"));
    slide->finishWithCompletionType(1);
    runTransitions();
    EXPECT_TRUE(slide->isComplete());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
}

// Completed without ever crossing the threshold, the side application still comes in.
TEST_F(HTSideAppSlideGestureTest, CompletedWithoutTheThresholdStillActivates)
{
    beginSlide();
    slide->finishWithCompletionType(1);
    runTransitions();
    EXPECT_TRUE(slide->isComplete());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
}

// Abandoned after the threshold: the activation finishes, then the side application leaves again.
TEST_F(HTSideAppSlideGestureTest, AbandonedAfterTheThresholdRemovesTheSideApplicationAgain)
{
    beginSlide();
    slide->notePassedSideAppActivationThreshold();
    runTransitions();
    slide->finishWithCompletionType(0);
    runTransitions();
    EXPECT_TRUE(slide->isComplete());
    EXPECT_TRUE(slide->activateSideAppTransaction()->isComplete());
    // It was brought up, and went again.
    EXPECT_TRUE(app(kMaps)->isRunning());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
}

// Finishing a slide that no longer waits for its gesture is a programming error.
TEST_F(HTSideAppSlideGestureTest, FinishingTwiceIsRefused)
{
    beginSlide();
    slide->finishWithCompletionType(0);
    EXPECT_THROW(slide->finishWithCompletionType(0), FNInternalInconsistencyException);
    runTransitions();
}

// While the finger moves the side container shows static content; once the slide is done it
// goes back to choosing its content itself.
TEST_F(HTSideAppSlideGestureTest, SideContainerShowsStaticContentWhileSliding)
{
    beginSlide();
    auto controller = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller->sideLayoutElementController());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->displayMode(), HTAppViewDisplayModeStaticContent);
    slide->finishWithCompletionType(1);
    runTransitions();
    ASSERT_TRUE(slide->isComplete());
    EXPECT_EQ(container->displayMode(), HTAppViewDisplayModeAutomatic);
}

} // namespace
