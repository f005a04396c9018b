#include "bulletins/HTBannerContainerView.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestBannerTarget.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A content view that asks for the height it is given.
struct ContainerTestContentView : PWView {
    explicit ContainerTestContentView(double height) : PWView(FNRect{}), height_(height) {}
    double height_;
    FNSize sizeThatFits(FNSize size) const override { return {size.width, height_}; }
};

struct ContainerTestDelegate : HTBannerContextViewControllerDelegate {
    std::vector<std::string> events;
    void bannerViewControllerDidShrinkForKeyboard(const std::shared_ptr<PWViewController>&) override
    {
        events.push_back("shrank");
    }
    void bannerViewControllerDidPullDown(const std::shared_ptr<PWViewController>&) override { events.push_back("pulled down"); }
};

// One banner view controller on the virtual clock, shown in a parent covering the screen, for a
// car-screen target (minimum height 80) whose content wants 118 points (maximum 130 with the
// chrome's bottom inset).
class HTBannerContainerViewControllerTest : public testing::Test {
protected:
    ~HTBannerContainerViewControllerTest() override
    {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::resetForTesting();
    }

    void show(bool withSubAction, double contentHeight = 118)
    {
        target_->idiom = 1;
        source_->makeView_ = [contentHeight](const auto&) { return std::make_shared<ContainerTestContentView>(contentHeight); };
        std::shared_ptr<HTUIBannerItem> item = std::make_shared<HTTestBannerItem>("a");
        if (withSubAction) {
            auto seed = std::make_shared<POBulletin>();
            seed->setBulletinID("a");
            seed->setSectionID("com.varnel.Mailer");
            seed->setSupplementaryActions({std::make_shared<POAction>()});
            item = HTBulletinBannerItem::itemWithBulletinAndObserver(seed, nullptr);
        }
        controller_->setDelegate(delegate_);
        controller_->setBannerContextWithReplaceReasonCompletion(std::make_shared<HTUIBannerContext>(item, source_, target_),
                                                                 0, nullptr);
        FNRunLoopTesting::runUntilIdleForTesting();
        parent_->view()->setFrame(PWScreen::mainScreen()->bounds());
        controller_->presentInViewController(parent_, true, nullptr);
        FNRunLoopTesting::advanceTimeForTesting(HTBannerContainerViewController::kPresentationDuration);
    }
    void postKeyboard(const char* name, const FNValue& userInfo)
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, userInfo);
    }
    FNRect chromeFrame() const { return controller_->bannerContextView()->frame(); }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTTestBannerTarget> target_ = std::make_shared<HTTestBannerTarget>();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<ContainerTestDelegate> delegate_ = std::make_shared<ContainerTestDelegate>();
    std::shared_ptr<PWViewController> parent_ = std::make_shared<PWViewController>();
    std::shared_ptr<HTBannerContainerViewController> controller_ = std::make_shared<HTBannerContainerViewController>();
};

struct BannerDragCase {
    bool canPullDown;
    double displacement;
    double y;
    double height;
    double percentage;
};

class HTBannerContainerDragTest : public HTBannerContainerViewControllerTest,
                                  public testing::WithParamInterface<BannerDragCase> {};

} // namespace

// The banner rests at its minimum height across the screen below which the container covers the
// window; its limit is the content's height, and only the banner takes touches.
TEST_F(HTBannerContainerViewControllerTest, RestsAtItsMinimumAndTakesTouchesOnlyOnTheBanner)
{
    show(false);
    const FNRect screen = PWScreen::mainScreen()->bounds();
    EXPECT_EQ(chromeFrame(), (FNRect{{0, 0}, {screen.size.width, 80}}));
    EXPECT_EQ(controller_->viewIfLoaded()->frame(), screen);
    EXPECT_EQ(controller_->maximumBannerHeight(), 130);
    EXPECT_EQ(controller_->backgroundView()->frame(), (FNRect{{0, 80}, {screen.size.width, screen.size.height - 80}}));
    EXPECT_EQ(controller_->backgroundView()->alpha(), 0) << "no dimming for a banner that is not modal";
    auto container = controller_->viewIfLoaded();
    EXPECT_TRUE(container->pointInsideWithEvent({10, 40}, nullptr));
    EXPECT_FALSE(container->pointInsideWithEvent({10, 200}, nullptr));
    static_cast<HTBannerContainerView*>(container.get())->setModal(true);
    EXPECT_TRUE(container->pointInsideWithEvent({10, 200}, nullptr)) << "a modal banner takes every touch";
}

// A drag up lifts the banner whole; a drag down stretches it from its minimum, by a seventh past
// the maximum. Without anything to pull down the fraction follows the frame; with a sub-action it
// is the chrome's, and once pulled down the banner never gets lower than its maximum.
TEST_P(HTBannerContainerDragTest, SizesTheChromeAndReportsThePull)
{
    const auto& c = GetParam();
    show(c.canPullDown);
    ASSERT_EQ(controller_->canPullDown(), c.canPullDown);
    controller_->setBannerPullDisplacement(c.displacement);
    EXPECT_EQ(chromeFrame().origin.y, c.y);
    EXPECT_NEAR(chromeFrame().size.height, c.height, 1e-9);
    EXPECT_NEAR(controller_->bannerPullPercentage(), c.percentage, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, HTBannerContainerDragTest,
    testing::Values(BannerDragCase{false, -30, -30, 80, 50 / 130.0}, BannerDragCase{false, 0, 0, 80, 80 / 130.0},
                    BannerDragCase{false, 25, 0, 105, 105 / 130.0}, BannerDragCase{false, 100, 0, 130 + 50 / 7.0, (130 + 50 / 7.0) / 130},
                    BannerDragCase{true, -30, -30, 80, 0}, BannerDragCase{true, 25, 0, 105, 0.5},
                    BannerDragCase{true, 100, 0, 130 + 50 / 7.0, (130 + 50 / 7.0) / 130}), TSParamName());

// The first full pull-down of a banner with something to pull down holds the scenes inactive and
// tells the delegate once; a smaller drag then keeps the banner at its maximum.
TEST_F(HTBannerContainerViewControllerTest, NotesTheFirstPullDownOnce)
{
    show(true);
    controller_->setBannerPullDisplacement(100);
    controller_->setBannerPullDisplacement(20);
    EXPECT_EQ(chromeFrame().size.height, 130);
    controller_->setBannerPullPercentage(1.0);
    EXPECT_TRUE(controller_->isPulledDown());
    EXPECT_EQ(delegate_->events, std::vector<std::string>{"pulled down"});
}

// A banner without sub-actions is never noted pulled down, however far it is dragged.
TEST_F(HTBannerContainerViewControllerTest, WithNothingToPullDownIsNeverPulledDown)
{
    show(false);
    controller_->setBannerPullDisplacement(100);
    controller_->setBannerPullPercentage(1.0);
    EXPECT_FALSE(controller_->isPulledDown());
    EXPECT_TRUE(delegate_->events.empty());
}

namespace {

struct BannerKeyboardCase {
    const char* name;
    bool hasFrame;
    // The keyboard's size; a height below 0 stands for the screen's height.
    FNSize size;
    // How much lower the limit ends than the screen's height.
    double reduction;
    bool shrank;
};

class HTBannerContainerKeyboardTest : public HTBannerContainerViewControllerTest,
                                      public testing::WithParamInterface<BannerKeyboardCase> {};

} // namespace

// A keyboard lowers the banner's limit to the screen above it (a frame as tall as the screen is
// measured by its width); a lowered limit tells the delegate, a keyboard going or a notification
// without an end frame does not.
TEST_P(HTBannerContainerKeyboardTest, KeepsTheLimitAboveTheKeyboard)
{
    const auto& c = GetParam();
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    show(false, 2000);
    ASSERT_EQ(controller_->maximumBannerHeight(), screen.height);
    const FNSize size{c.size.width, c.size.height < 0 ? screen.height : c.size.height};
    const FNValue duration{0.25};
    postKeyboard(c.name, c.hasFrame ? FNValue::dictionary({{PWKeyboardAnimationDurationUserInfoKey, duration},
                                                           {PWKeyboardFrameEndUserInfoKey,
                                                            PWValueWithRect({{0, screen.height - size.height}, size})}})
                                    : FNValue::dictionary({{PWKeyboardAnimationDurationUserInfoKey, duration}}));
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    EXPECT_EQ(controller_->maximumBannerHeight(), screen.height - c.reduction);
    EXPECT_EQ(delegate_->events, c.shrank ? std::vector<std::string>{"shrank"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keyboards, HTBannerContainerKeyboardTest,
    testing::Values(BannerKeyboardCase{PWKeyboardPrivateWillShowNotification, true, {320, 216}, 216, true},
                    BannerKeyboardCase{PWKeyboardPrivateWillChangeFrameNotification, true, {300, -1}, 300, true},
                    BannerKeyboardCase{PWKeyboardPrivateWillHideNotification, true, {320, 0}, 0, false},
                    BannerKeyboardCase{PWKeyboardPrivateWillShowNotification, false, {}, 0, false}),
    [](const auto& info) { return TSParamNameFromText(info.param.name) + (info.param.hasFrame ? "" : "WithoutFrame"); });

// The banner slides in over 0.375 s and out over 0.1875 s, and tells the window as each slide
// begins, with the animator that gives its duration and the frame it comes from.
TEST_F(HTBannerContainerViewControllerTest, SlidesInAndOutAndTellsTheWindow)
{
    std::vector<std::string> notes;
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [&](const char* name) {
        return center->addObserverForName(name, nullptr, nullptr, [&notes, name](const std::shared_ptr<FNNotification>& note) {
            auto animator = note->userInfo()["HTBulletinPresentationAnimator"].asObjectOf<PWViewControllerAnimatedTransitioning>();
            notes.push_back(std::string(name) + " " + std::to_string(animator ? animator->transitionDuration(nullptr) : -1) +
                            " " + FNStringFromRect(PWRectFromValue(note->userInfo()["HTBulletinPresentationFrame"])));
        });
    };
    auto present = observe("HTBulletinWindowWillPresentBulletinNotification");
    auto dismiss = observe("HTBulletinWindowWillDismissBulletinNotification");
    show(false);
    EXPECT_TRUE(controller_->isPresented());
    bool gone = false;
    controller_->dismissAnimated(true, [&gone] { gone = true; });
    FNRunLoopTesting::advanceTimeForTesting(HTBannerContainerViewController::kDismissalDuration - 0.01);
    EXPECT_FALSE(gone);
    EXPECT_LT(chromeFrame().origin.y + controller_->bannerContextView()->presentationTransform().ty, 0);
    FNRunLoopTesting::advanceTimeForTesting(0.01);
    EXPECT_TRUE(gone);
    EXPECT_EQ(controller_->viewIfLoaded()->superview(), nullptr);
    const double width = PWScreen::mainScreen()->bounds().size.width;
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "HTBulletinWindowWillPresentBulletinNotification 0.375000 " +
                             FNStringFromRect({{0, -80}, {width, 80}}),
                         "HTBulletinWindowWillDismissBulletinNotification 0.187500 " + FNStringFromRect({})}));
}

// Turned with its window, the banner spans the screen's width as turned, and its limit is the
// turned screen's height.
TEST_F(HTBannerContainerViewControllerTest, FollowsTheWindowsRotation)
{
    auto window = std::make_shared<PWWindow>(PWScreen::mainScreen());
    window->setRootViewController(parent_);
    show(false, 2000);
    const FNSize screen = PWScreen::mainScreen()->_referenceBounds().size;
    struct Case {
        int orientation;
        double width;
        double limit;
    };
    for (const Case& c : {Case{3, screen.height, screen.width}, Case{1, screen.width, screen.height}}) {
        window->setRotatableViewOrientationUpdateStatusBarDurationForce(c.orientation, false, 0, true);
        EXPECT_EQ(chromeFrame(), (FNRect{{0, 0}, {c.width, 80}})) << c.orientation;
        EXPECT_NEAR(controller_->maximumBannerHeight(), c.limit, 1e-9) << c.orientation;
    }
}
