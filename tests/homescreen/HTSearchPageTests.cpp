#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "applications/HTActivationSettings.h"

#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "homescreen/root/HTMinusPageStepper.h"
#include "homescreen/root/HTSearchBlurEffectView.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "searchui/LMUISearchHeader.h"
#include "searchui/LMUISearchViewController.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceHome.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kSearchPageGestureReason = "HTRootFolderShowingMinusPageSearchReason";

// The wallpaper blur comes in by three quarters of the way onto the search page, the page dots go
// by 65 %, both eased.
TEST(HTMinusPageStepperTest, BlurAndDotsFollowTheirIntervals)
{
    struct Case {
        float percent;
        float blurMin, blurMax;
        float dotsMin, dotsMax;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1},        {0.3f, 0.2f, 0.99f, 0.01f, 0.8f}, {0.65f, 0.5f, 0.999f, 0, 0},
        {0.75f, 1, 1, 0, 0},    {1, 1, 1, 0, 0},                  {1.5f, 1, 1, 0, 0},
    };
    _HTMinusPageStepper stepper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        stepper.setPercentComplete(c.percent);
        EXPECT_GE(stepper.backgroundBlurAlpha(), c.blurMin);
        EXPECT_LE(stepper.backgroundBlurAlpha(), c.blurMax);
        EXPECT_GE(stepper.pageControlAlpha(), c.dotsMin);
        EXPECT_LE(stepper.pageControlAlpha(), c.dotsMax);
    }
}

// The demo phone's first page, and a finger that drags it towards the search page on its left.
class HTSearchPageTest : public HTHomeScreenAtRestTestCase {
protected:
    // Puts a finger down and drags it right by the distance, in small virtual-time steps.
    int dragRight(double distance)
    {
        const int finger = panel_.touchDownAtPoint({kStartX, 300});
        for (int step = 1; step <= 8; ++step) {
            advance(0.02);
            runUntilIdle();
            panel_.moveTouchToPoint(finger, {kStartX + distance * step / 8, 300});
        }
        runUntilIdle();
        return finger;
    }
    void lift(int finger)
    {
        panel_.liftTouch(finger);
        settle();
    }
    // Search opens Maps as it does for a link the user chose; Maps is handed a way back to search,
    // which the user takes. Answers whether one "presentLumen" event ran and the home screen came up.
    bool openMapsFromSearchAndTakeTheWayBack()
    {
        workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setSource(HTMainWorkspaceTransitionSourceLumen);
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                auto maps = HTWorkspaceApplication::entityForApplication(app("com.varnel.Maps"));
                maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
                maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromOpenURLRequest);
                maps->setObjectForActivationSetting(FNValue(std::string("com.varnel.Notes")),
                                                    HTActivationSettingOriginatingURLBundleIdentifier);
                context.setActivatingApplication(maps);
            });
        });
        runTransitions();
        settle();
        EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
        auto action = HTMainDisplaySceneManager::sharedInstance()->currentBreadcrumbNavigationAction();
        if (!action)
            return false;
        log_.clear();
        EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(true, false)));
        runTransitions();
        settle();
        return log_.countContaining("Executing workspace event presentLumen") == 1 && HTWorkspaceIsShowingHomeScreen();
    }
    void writeScreen(const std::string& name)
    {
        auto image = PWScreenRenderImage(PWScreen::mainScreen()->scale());
        ASSERT_TRUE(image);
        std::string error;
        ASSERT_TRUE(image->writePNGToHostPath(TSBinaryDirectory() + "/" + name + ".png", &error)) << error;
    }
    static constexpr double kStartX = 20;
    PWTouchInjector panel_;
};

// Half-way onto the search page the dock's icons have moved with the pages while its background
// fades under the blur, and the dots and blur follow the stepper.
TEST_F(HTSearchPageTest, HalfWayMovesTheDockIconsAndFadesTheDots)
{
    auto root = rootView();
    ASSERT_EQ(root->currentPageIndex(), 0);
    ASSERT_EQ(root->dockEdge(), 4u);
    const double width = root->scrollView()->frame().size.width;
    const int finger = dragRight(width / 2);
    const double s = root->scrollToSearchProgress();
    EXPECT_GT(s, 0.3);
    EXPECT_LT(s, 0.7);
    _HTMinusPageStepper stepper;
    stepper.setPercentComplete(float(s));
    EXPECT_NEAR(root->dockListView()->frame().origin.x, s * width, 0.01);
    EXPECT_NEAR(root->pageControl()->alpha(), stepper.pageControlAlpha(), 0.001);
    EXPECT_NEAR(root->dockView()->backgroundView()->alpha(), 1 - stepper.backgroundBlurAlpha(), 0.001);
    ASSERT_NE(root->searchBlurEffectView(), nullptr);
    EXPECT_NEAR(root->searchBlurEffectView()->alpha(), stepper.backgroundBlurAlpha(), 0.001);
    EXPECT_FALSE(root->dockView()->isHidden());
    EXPECT_EQ(root->dockOffscreenProgress(), 0) << "a bottom dock stays on screen";
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count(kSearchPageGestureReason));
    EXPECT_EQ(root->searchViewController()->presentsFromEdge(), 8u);
    writeScreen("search-page-half-way-demo-phone");
    lift(finger);
}

// Held at exact shares of the way onto the search page: at half the dock's icons stand half a page
// over, from 65 % the dots are gone, from 75 % the blur is whole; the dock's background goes as the
// blur comes.
TEST_F(HTSearchPageTest, HeldAtSharesOfTheWay)
{
    auto root = rootView();
    const double width = root->scrollView()->frame().size.width;
    struct Case {
        double share;
        double dots, blur;
    };
    _HTMinusPageStepper stepper;
    for (const Case& c : {Case{0.5, -1, -1}, Case{0.65, 0, -1}, Case{0.75, 0, 1}}) {
        SCOPED_TRACE(c.share);
        const int finger = dragRight(width * c.share);
        // Once the pan has begun the pages follow the finger point for point: make up the rest.
        const double missing = (c.share - root->scrollToSearchProgress()) * width;
        panel_.moveTouchToPoint(finger, {kStartX + width * c.share + missing, 300});
        advance(0.02);
        runUntilIdle();
        ASSERT_NEAR(root->scrollToSearchProgress(), c.share, 1e-6);
        stepper.setPercentComplete(float(c.share));
        EXPECT_NEAR(root->dockListView()->frame().origin.x, c.share * width, 0.01);
        EXPECT_NEAR(root->pageControl()->alpha(), c.dots >= 0 ? c.dots : stepper.pageControlAlpha(), 1e-3);
        EXPECT_NEAR(root->searchBlurEffectView()->alpha(), c.blur >= 0 ? c.blur : stepper.backgroundBlurAlpha(), 1e-3);
        EXPECT_NEAR(root->dockView()->backgroundView()->alpha(), 1 - root->searchBlurEffectView()->alpha(), 1e-3);
        if (c.share == 0.75)
            writeScreen("search-page-three-quarters-demo-phone");
        // Back to the first page before the next share.
        panel_.moveTouchToPoint(finger, {kStartX, 300});
        advance(0.02);
        runUntilIdle();
        lift(finger);
        ASSERT_EQ(root->currentPageIndex(), 0);
    }
}

// A swipe from the first page lands on the search page: the dock goes, search is presented; a
// swipe back brings the first page, the dock and the pull-down back and search is dismissed.
TEST_F(HTSearchPageTest, SwipeOntoTheSearchPageAndBack)
{
    auto root = rootView();
    const double width = root->scrollView()->frame().size.width;
    lift(dragRight(width * 0.8));
    ASSERT_EQ(root->currentPageIndex(), -1);
    EXPECT_EQ(root->scrollToSearchProgress(), 1);
    EXPECT_TRUE(root->dockView()->isHidden());
    EXPECT_EQ(root->pageControl()->alpha(), 0);
    EXPECT_EQ(root->searchViewPresentationManager()->state(), HTSearchViewPresentationManager::Presented);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    EXPECT_TRUE(root->searchViewController()->needsStatusBarLayoutLayer());
    EXPECT_EQ(root->searchViewController()->view()->superview(), root->searchPageView());
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count(kSearchPageGestureReason));
    writeScreen("search-page-demo-phone");

    const int back = panel_.touchDownAtPoint({300, 300});
    for (int step = 1; step <= 8; ++step) {
        advance(0.02);
        runUntilIdle();
        panel_.moveTouchToPoint(back, {300 - width * 0.8 * step / 8, 300});
    }
    lift(back);
    EXPECT_EQ(root->currentPageIndex(), 0);
    EXPECT_EQ(root->scrollToSearchProgress(), 0);
    EXPECT_EQ(root->dockOffscreenProgress(), 0);
    EXPECT_FALSE(root->dockView()->isHidden());
    EXPECT_EQ(root->pageControl()->alpha(), 1);
    EXPECT_NEAR(root->dockListView()->frame().origin.x, 0, 0.01);
    EXPECT_EQ(root->searchViewPresentationManager()->state(), HTSearchViewPresentationManager::Dismissed);
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(root->searchViewController()->needsStatusBarLayoutLayer());
    EXPECT_FALSE(HTSearchGesture::sharedInstance()->disabledReasons().count(kSearchPageGestureReason));
    writeScreen("search-page-back-demo-phone");
}

// On the search page a finger below the pages, where the dock stood, reaches the search page.
TEST_F(HTSearchPageTest, BelowThePagesAFingerReachesTheSearchPage)
{
    auto root = rootView();
    lift(dragRight(root->scrollView()->frame().size.width * 0.8));
    ASSERT_EQ(root->currentPageIndex(), -1);
    const FNRect pages = root->scrollView()->frame();
    ASSERT_LT(pages.maxY(), root->bounds().maxY());
    const FNPoint below{root->bounds().midX(), (pages.maxY() + root->bounds().maxY()) / 2};
    const std::shared_ptr<PWView> hit = root->hitTestWithEvent(below, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOfView(root->searchPageView().get()));
}

// Opened from the search page, the way back brings the home screen up on the search page again.
TEST_F(HTSearchPageTest, TheWayBackToSearchReturnsToTheSearchPage)
{
    auto root = rootView();
    lift(dragRight(root->scrollView()->frame().size.width * 0.8));
    ASSERT_EQ(root->searchViewController()->presentsFromEdge(), 8u);
    ASSERT_TRUE(openMapsFromSearchAndTakeTheWayBack());
    EXPECT_EQ(root->currentPageIndex(), -1);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    EXPECT_FALSE(icons->isShowingSearch()) << "not pulled down from the top";
    EXPECT_EQ(root->searchViewController()->view()->superview(), root->searchPageView());
    writeScreen("search-page-from-breadcrumb-demo-phone");
}

// Pulled down when Maps was opened, the way back pulls search down again over the first page.
TEST_F(HTSearchPageTest, TheWayBackToSearchPullsItDownAgain)
{
    auto root = rootView();
    fingers_.liftTouch(pullDown(kLMUISearchHeaderHeight * 1.5));
    settle();
    ASSERT_TRUE(icons->isShowingSearch());
    ASSERT_EQ(root->searchViewController()->presentsFromEdge(), 1u);
    ASSERT_TRUE(openMapsFromSearchAndTakeTheWayBack());
    EXPECT_EQ(root->currentPageIndex(), 0);
    EXPECT_TRUE(icons->isShowingSearch());
    EXPECT_EQ(HTSearchGesture::sharedInstance()->progress(), 1);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    writeScreen("search-pulled-from-breadcrumb-demo-phone");
}

} // namespace

namespace {

// The demo phone with a dozen more applications whose names hold an "a": enough to fill the
// search page's results beyond its height.
class HTSearchPageManyResultsTest : public HTSearchPageTest {
protected:
    void SetUp() override
    {
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Trails.app/Info.plist");
        ASSERT_TRUE(info && info->isDictionary());
        for (int i = 1; i <= 12; ++i) {
            const std::string name = FNFormat("Atlas %d", i);
            info->set("FCBundleDisplayName", name);
            info->set("FCBundleName", name);
            info->set("FCBundleExecutable", FNFormat("Atlas%d", i));
            info->set("FCBundleIdentifier", FNFormat("com.example.atlas%d", i));
            writePlist(FNFormat("/Applications/Atlas%d.app/Info.plist", i), *info);
        }
        HTSearchPageTest::SetUp();
    }
};

} // namespace

// A tap on the status bar over the search page brings its results back to the top: the
// application's bar serves the frontmost list beneath it.
TEST_F(HTSearchPageManyResultsTest, AStatusBarTapBringsTheResultsToTheirTop)
{
    auto root = rootView();
    lift(dragRight(root->scrollView()->frame().size.width * 0.8));
    ASSERT_EQ(root->currentPageIndex(), -1);
    auto search = LMUISearchViewController::sharedInstance();
    // The finger taps the field and the keyboard types.
    const auto& field = search->searchHeader()->searchField();
    const FNRect fieldOnScreen = field->convertRectToView(field->bounds(), nullptr);
    panel_.tapAtPoint({fieldOnScreen.midX(), fieldOnScreen.midY()});
    settle();
    ASSERT_TRUE(field->isEditing());
    field->insertText("a");
    field->insertText("\n");
    settle();
    ASSERT_FALSE(search->resultIdentifiers().empty());
    const auto& list = search->searchTableView();
    const double top = -list->contentInset().top;
    ASSERT_GT(list->contentSize().height + list->contentInset().bottom, list->bounds().size.height - top)
        << "enough results to scroll";
    const FNRect onScreen = list->convertRectToView(list->bounds(), nullptr);
    const double x = onScreen.midX();
    // Clear of the bottom edge, whose pull is the control centre's.
    const double from = onScreen.midY() + 100;
    const int up = panel_.touchDownAtPoint({x, from});
    for (int step = 1; step <= 8; ++step) {
        advance(0.02);
        runUntilIdle();
        panel_.moveTouchToPoint(up, {x, from - 200 * step / 8.0});
    }
    lift(up);
    const double scrolled = list->contentOffset().y;
    ASSERT_GT(scrolled, top);

    panel_.tapAtPoint({x, 8});
    settle();
    EXPECT_EQ(list->contentOffset().y, top);
}
