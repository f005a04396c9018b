#include "animations/HTIconAnimatorTestCase.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCenterIconZoomAnimator.h"
#include "animations/HTIconAnimatorDelegate.h"
#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFLog.h"
#include "iconmodel/HTIconModel.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTCenterZoomSettings.h"
#include "homescreen/HTRootFolderView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float massOf(const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto spring = std::dynamic_pointer_cast<const GWSpringAnimationSettings>(factory->settings());
    return spring ? float(spring->mass()) : -1;
}

// Exposes the delays the head start gives.
class HTCenterAppZoomProbe : public HTCenterAppIconZoomAnimator {
public:
    using HTCenterAppIconZoomAnimator::HTCenterAppIconZoomAnimator;
    double iconDelay() const { return _iconZoomDelay(); }
    double appDelay() const { return _appZoomDelay(); }
};

class HTCountingDelegate : public HTIconAnimatorDelegate {
public:
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&) override { ++count; }
    int count = 0;
};

class HTCenterIconZoomAnimatorTest : public HTIconAnimatorTestCase {
protected:
    // A folder controller showing one page of the given grid, filled with icons, without a dock.
    std::shared_ptr<HTFolderController> pageController(int rows, int columns)
    {
        auto folder = HTFolder::create<HTFolder>(1, std::uint32_t(rows * columns));
        for (int i = 0; i < rows * columns; ++i)
            folder->addIcon(icon("G" + std::to_string(i)));
        auto view = std::make_shared<HTFixedGridFolderView>(folder, FNRect::make(0, 0, 320, 568), rows, columns);
        view->setDelegate(view);
        window_->addSubview(view);
        view->resetIconListViews();
        view->setCurrentPageIndexAnimated(0, false);
        return HTFolderController::controllerWithContentViewForTesting(folder, context_, view);
    }
    template <typename T = HTCenterIconZoomAnimator, typename S = HTCenterZoomSettings>
    std::shared_ptr<T> zoom(std::shared_ptr<HTFolderController> controller = nullptr)
    {
        auto animator = std::make_shared<T>(controller ? controller : controller_);
        animator->setSettings(HTCenterZoomSettings::withDefaultValues<S>());
        return animator;
    }
};

// The centre of the grid and the camera between the middle icons, for grids of either parity.
TEST_F(HTCenterIconZoomAnimatorTest, CentreAndCameraTable)
{
    struct Case {
        int rows, columns;
        float k;
        float row, col;
    } cases[] = {{6, 4, 2.5f, 2.5f, 2.5f}, {6, 5, 2.0f, 2.5f, 3.0f}, {3, 4, 3.5f, 2.5f, 2.5f}, {4, 3, 1.2f, 1.5f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns * 10 + c.rows);
        auto controller = pageController(c.rows, c.columns);
        auto animator = zoom(controller);
        std::dynamic_pointer_cast<HTCenterZoomSettings>(animator->settings())->setCenterRowCoordinate(c.k);
        animator->prepare();
        EXPECT_FLOAT_EQ(animator->centerRow(), c.row);
        EXPECT_FLOAT_EQ(animator->centerCol(), c.col);
        auto list = controller->currentIconListView();
        auto mid = [&](double a, double b, bool x) {
            const FNPoint p = list->centerForIconCoordinate({std::int32_t(x ? 0 : a), std::int32_t(x ? a : 0)});
            const FNPoint q = list->centerForIconCoordinate({std::int32_t(x ? 0 : b), std::int32_t(x ? b : 0)});
            return x ? (p.x + q.x) / 2 : (p.y + q.y) / 2;
        };
        EXPECT_NEAR(animator->cameraPosition().x, mid(std::floor(c.col), std::ceil(c.col), true), 1e-9);
        EXPECT_NEAR(animator->cameraPosition().y, mid(std::floor(c.row), std::ceil(c.row), false), 1e-9);
        auto zoomView = animator->zoomView();
        EXPECT_EQ(zoomView->superview(), list);
        EXPECT_FLOAT_EQ(float(zoomView->layer()->sublayerTransform().m34), -0.0033333334f);
        EXPECT_NEAR(zoomView->layer()->anchorPoint().x, animator->cameraPosition().x / 320, 1e-9);
        animator->cleanup();
        EXPECT_FALSE(zoomView->superview());
    }
}

// With the suspend values the springs weigh 2 around the centre, 4 one hop away and 5 from two
// hops on; without a distance effect every icon takes the central mass; a negative effect stops
// at 0.1.
TEST_F(HTCenterIconZoomAnimatorTest, MassTable)
{
    auto animator = zoom<HTCenterIconZoomAnimator, HTCenterAppSuspendSettings>();
    animator->prepare();
    auto settings = std::dynamic_pointer_cast<HTCenterZoomSettings>(animator->settings());
    // Page of 4 columns: icon index = (row - 1) * 4 + (col - 1); centre row 2.5, column 2.5.
    struct Case {
        int index;
        float mass;
    } cases[] = {{5, 2}, {10, 2}, {4, 4}, {1, 4}, {0, 5}, {3, 5}, {20, 5}, {23, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(massOf(animator->_animationFactoryForIcon(icon("P" + std::to_string(c.index)))), c.mass);
    }
    EXPECT_FLOAT_EQ(massOf(animator->_animationFactoryForDock()), 5);
    EXPECT_FLOAT_EQ(settings->centralAnimationSettings()->mass(), 2); // the shared settings never change

    settings->setDistanceEffect(0);
    EXPECT_FLOAT_EQ(massOf(animator->_animationFactoryForIcon(icon("P0"))), 2);
    settings->setDistanceEffect(-3);
    EXPECT_FLOAT_EQ(massOf(animator->_animationFactoryForIcon(icon("P0"))), 0.1f);
    animator->cleanup();
}

// The pose at chosen fractions: depth f × 296.25 for the page's icons (not the dock's), labels
// at 1 - f, the dock off screen by f; clean-up brings everything back into the list views.
TEST_F(HTCenterIconZoomAnimatorTest, FractionTable)
{
    auto animator = zoom();
    animator->prepare();
    ASSERT_EQ(animator->listIconCount(), 24u);
    ASSERT_EQ(animator->dockIconCount(), 4u);
    auto root = std::dynamic_pointer_cast<HTRootFolderView>(controller_->contentView());
    for (float f : {0.0f, 0.3f, 1.0f}) {
        animator->setFraction(f);
        animator->enumerateIconsAndIconViewsWithHandler([&](const auto&, const auto& view, bool inDock) {
            EXPECT_FLOAT_EQ(float(view->layer()->zPosition()), inDock ? 0 : f * 296.25f);
            EXPECT_FLOAT_EQ(float(view->iconLabelAlpha()), 1 - f);
        });
        EXPECT_FLOAT_EQ(float(root->dockOffscreenFraction()), f);
    }
    auto view = animator->iconViewForIcon(icon("P7"));
    EXPECT_EQ(view->superview(), animator->zoomView());
    animator->cleanup();
    EXPECT_EQ(view->superview(), controller_->currentIconListView());
    EXPECT_EQ(view->layer()->zPosition(), 0);
    EXPECT_EQ(view->iconLabelAlpha(), 1);
    EXPECT_EQ(root->dockOffscreenFraction(), 0);
}

// One completion after the labels, each icon and the dock; a folder without dock counts none.
TEST_F(HTCenterIconZoomAnimatorTest, CompletionWaitsForEveryIcon)
{
    for (bool withDock : {true, false}) {
        SCOPED_TRACE(withDock);
        auto animator = zoom(withDock ? controller_ : pageController(3, 3));
        animator->prepare();
        int completions = 0;
        animator->animateToFractionAfterDelayWithCompletion(1, 0, [&](bool finished) {
            EXPECT_TRUE(finished);
            ++completions;
        });
        runUntilIdle();
        EXPECT_EQ(completions, 0);
        runAnimations();
        EXPECT_EQ(completions, 1);
        animator->cleanup();
    }
}

// A relayout or reload of the icon model, or a critical icon leaving the page, ends the zoom at
// once: views restored, delegate told once, a line logged only while diagnostics are on.
TEST_F(HTCenterIconZoomAnimatorTest, InvalidatedByTheIconModel)
{
    struct Case {
        const char* notification;
        bool logging;
        const char* reason;
    } cases[] = {{HTIconModelDidLayoutIconStateNotification, false, "Icon model relayout"},
                 {HTIconModelDidLayoutIconStateNotification, true, "Icon model relayout"},
                 {HTIconModelDidReloadIconsNotification, true, "Icon model reloaded all icon instances"},
                 {nullptr, true, "Critical node identifier removed: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification ? c.notification : "critical");
        HTFSetLogEnabledForTesting(c.logging);
        auto animator = zoom();
        auto delegate = std::make_shared<HTCountingDelegate>();
        animator->setDelegate(delegate);
        auto critical = icon("P3");
        animator->setCriticalIconNodeIdentifiers(HTIconNodeIdentifierSet{critical->nodeIdentifier()});
        animator->prepare();
        auto view = animator->iconViewForIcon(critical);
        log_.clear();
        if (c.notification) {
            FNNotificationCenter::defaultCenter()->postNotificationName(c.notification);
        } else {
            root_->listAtIndex(0)->removeIcon(icon("P5"));
            EXPECT_FALSE(animator->invalidated());
            root_->listAtIndex(0)->removeIcon(critical);
        }
        EXPECT_TRUE(animator->invalidated());
        EXPECT_EQ(delegate->count, 1);
        EXPECT_EQ(view->layer()->zPosition(), 0);
        EXPECT_FALSE(animator->zoomView());
        EXPECT_EQ(log_.contains(std::string("Invalidated icon zoom animation for reason: ") + c.reason), c.logging);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTIconModelDidReloadIconsNotification);
        EXPECT_EQ(delegate->count, 1);
        if (!c.notification) {
            std::size_t index = 3;
            root_->listAtIndex(0)->insertIconAtIndex(critical, index);
        }
    }
    HTFSetLogEnabledForTesting(false);
}

// The depth that shows a layer at a scale under the perspective.
TEST(HTCenterIconZoomScaleToZPositionTest, Table)
{
    EXPECT_NEAR(HTCenterIconZoomScaleToZPosition(0.01f), -29700, 0.01);
    EXPECT_NEAR(HTCenterIconZoomScaleToZPosition(0.26f), -853.85, 0.01);
    EXPECT_NEAR(HTCenterIconZoomScaleToZPosition(1), 0, 1e-6);
}

// The application comes from far behind (scale 0.01) towards its own frame and fades in.
TEST_F(HTCenterIconZoomAnimatorTest, AppZoomTable)
{
    auto app = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    auto withApp = std::make_shared<HTCenterAppIconZoomAnimator>(controller_, app);
    withApp->setSettings(HTCenterZoomSettings::withDefaultValues<HTCenterAppLaunchSettings>());
    withApp->prepare();
    const auto& appView = withApp->appView();
    EXPECT_EQ(app->superview(), appView);
    EXPECT_EQ(appView->superview(), withApp->zoomView());
    EXPECT_EQ(withApp->zoomView()->subviews().back(), appView);
    const FNPoint camera = withApp->cameraPosition();
    for (float f : {0.0f, 0.5f, 1.0f}) {
        withApp->setFraction(f);
        EXPECT_NEAR(appView->layer()->zPosition(), (1 - f) * -29700.0, 0.02);
        EXPECT_NEAR(appView->transform().tx, f * (camera.x - appView->center().x), 1e-9);
        EXPECT_NEAR(appView->transform().ty, f * (camera.y - appView->center().y), 1e-9);
        EXPECT_FLOAT_EQ(float(appView->alpha()), f);
    }
    withApp->cleanup();
    EXPECT_FALSE(appView->superview());
    EXPECT_EQ(appView->transform().tx, 0);
}

// A positive head start lets the application move first, a negative one the icons.
TEST_F(HTCenterIconZoomAnimatorTest, HeadStartTable)
{
    struct Case {
        double headStart, icons, app;
    } cases[] = {{0.15, 0.15, 0}, {-0.1, 0, 0.1}, {0, 0, 0}};
    for (const auto& c : cases) {
        auto animator = std::make_shared<HTCenterAppZoomProbe>(controller_, std::make_shared<PWView>(FNRect::make(0, 0, 320, 568)));
        auto settings = HTCenterZoomSettings::withDefaultValues<HTCenterAppSuspendSettings>();
        settings->setAppHeadStart(c.headStart);
        animator->setSettings(settings);
        EXPECT_DOUBLE_EQ(animator->iconDelay(), c.icons);
        EXPECT_DOUBLE_EQ(animator->appDelay(), c.app);
    }
}

} // namespace

namespace {

// Made while the window rotates, the application's view waits hidden in the window; when the
// rotation ends the deferred preparation shows it in the zoom and the request runs.
TEST_F(HTCenterIconZoomAnimatorTest, AppViewWaitsForTheRotation)
{
    window_->_setRotating(true);
    auto animator = std::make_shared<HTCenterAppIconZoomAnimator>(controller_, std::make_shared<PWView>(FNRect::make(0, 0, 320, 568)));
    animator->setSettings(HTCenterZoomSettings::withDefaultValues<HTCenterAppLaunchSettings>());
    const auto& appView = animator->appView();
    EXPECT_TRUE(appView->isHidden());
    EXPECT_EQ(appView->superview(), window_);
    animator->prepare();
    animator->setFraction(0);
    int completions = 0;
    animator->animateToFractionAfterDelayWithCompletion(1, 0, [&](bool) { ++completions; });
    EXPECT_FALSE(animator->zoomView());
    window_->_setRotating(false);
    runUntilIdle();
    EXPECT_FALSE(appView->isHidden());
    EXPECT_EQ(appView->superview(), animator->zoomView());
    runAnimations();
    EXPECT_EQ(completions, 1);
    animator->cleanup();
}

} // namespace

namespace {

// A delegate that lets go of the animator when told.
class HTReleasingDelegate : public HTIconAnimatorDelegate {
public:
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&) override { held.reset(); }
    std::shared_ptr<HTIconAnimator> held;
};

// An owner that drops the zoom when it is invalidated by the icon model leaves nothing dangling.
TEST_F(HTCenterIconZoomAnimatorTest, OwnerMayDropTheZoomWhenTold)
{
    auto delegate = std::make_shared<HTReleasingDelegate>();
    std::weak_ptr<HTIconAnimator> weak;
    {
        auto animator = zoom();
        animator->setDelegate(delegate);
        animator->prepare();
        delegate->held = animator;
        weak = animator;
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTIconModelDidLayoutIconStateNotification);
    EXPECT_TRUE(weak.expired());
    auto page = controller_->currentIconListView();
    EXPECT_EQ(page->viewForIcon(icon("P0"))->superview(), page);
}

} // namespace
