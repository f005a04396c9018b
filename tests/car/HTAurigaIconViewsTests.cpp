/*
 * Lays out pages of car icons in a window on the car screen and checks the geometry, arrows, page
 * dots and badge that result. The fixture describes a device with the demo car and makes a session
 * from it. show() then turns a folder, a set of affordance flags and an icon view map into a
 * laid-out folder view, which the tests read and press. Tests of plain metrics ask the view
 * classes directly and show nothing. Only the last test boots the shell, because it takes its
 * icons from the shell's own model.
 */
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

namespace {

// A car folder view of the demo car over its 800 x 480 icon area, as its own delegate.
class HTAurigaTestFolderView : public HTAurigaFolderView, public HTFolderViewDelegate {
public:
    using HTAurigaFolderView::HTAurigaFolderView;
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&) override
    {
        // Decides the class of every page the folder view makes; the cast to
        // HTAurigaRootIconListView in InsetsWithoutButtons relies on it.
        return HTIconListViewClass::of<HTAurigaRootIconListView>();
    }
    // The remaining delegate calls do nothing: the tests read page index, arrows and frames from
    // the view itself.
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}
};

class HTAurigaIconViewsTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The device is described first, so that the car device and the car screen looked up next
        // belong to the demo car.
        HTDescribeDevice(HTDeviceDescriptionWithDemoCar());
        session_ = std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(),
                                                                  AQExternalDevice::connectedCarDevice(),
                                                                  PWScreen::_carScreen());
    }
    // The layout direction belongs to the whole application, so a test that sets right-to-left
    // would otherwise swap the arrows of the tests run after it.
    void TearDown() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    // Icons take their names from bundles first and then from their index: a count of 4 with two
    // bundles gives those two, then car2 and car3. A list holds eight icons, so 8 fill one page
    // and 12 make two.
    std::shared_ptr<HTFolder> folderOfIcons(std::size_t count, const std::vector<std::string>& bundles = {})
    {
        auto folder = HTFolder::create<HTFolder>(5, 8);
        for (std::size_t index = 0; index < count; ++index) {
            const std::string name = index < bundles.size() ? bundles[index] : "car" + std::to_string(index);
            folder->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name));
        }
        return folder;
    }
    // Returns with the view laid out on its first page, so frames can be read at once. Each call
    // replaces the fixture's view and window, and the default map is made anew for each call, so
    // no icon views carry over.
    std::shared_ptr<HTAurigaTestFolderView> show(std::shared_ptr<HTFolder> folder, std::uint32_t affordances,
                                                 std::shared_ptr<HTIconViewMap> map = std::make_shared<HTIconViewMap>())
    {
        view_ = std::make_shared<HTAurigaTestFolderView>(folder, 1, map, session_);
        // The delegate must be in place before the pages are made, since it answers which class
        // they have.
        view_->setDelegate(view_);
        view_->build();
        view_->setFrame(FNRect::make(0, 0, 800, 480));
        view_->resetIconListViews();
        view_->setInteractionAffordances(affordances);
        window_ = std::make_shared<HTWindow>(PWScreen::_carScreen(),
                                             HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(session_, 4), "car icons");
        window_->setBackgroundColor(PWColor::blackColor());
        window_->addSubview(view_);
        window_->setHidden(false);
        // Not animated, so the test starts on page 0 with no page turn still under way.
        view_->setCurrentPageIndexAnimated(0, false);
        // layoutIfNeeded passes over views not marked as needing layout; the mark makes the pass
        // below reach this view.
        view_->setNeedsLayout();
        window_->layoutIfNeeded();
        return view_;
    }

    std::shared_ptr<HTAurigaSessionConfiguration> session_;
    // Both are kept here so that the view and its window outlive show() for the length of the
    // test.
    std::shared_ptr<HTAurigaTestFolderView> view_;
    std::shared_ptr<HTWindow> window_;
};

} // namespace

// A car page holds 2 x 4 icons at the car-display location; car icons are 24 points wider and
// 21 taller than the car format's base size, with a 20-point label.
TEST_F(HTAurigaIconViewsTest, PagesAndIconMetrics)
{
    HTAurigaRootIconListView page(folderOfIcons(8)->listAtIndex(0), 1, std::make_shared<HTIconViewMap>());
    EXPECT_EQ(page.iconRowsForInterfaceOrientation(1), 2);
    EXPECT_EQ(page.iconColumnsForInterfaceOrientation(3), 4);
    EXPECT_EQ(page.iconLocation(), 2);
    const FNSize visible = HTIconImageVisibleBoundsForFormat(8).size;
    // With an empty image size the sums below would hold on their constants alone, so the test
    // stops here.
    ASSERT_GT(visible.width, 0);
    // For a visible image of 60 x 60 the icon would be 84 x 101: 12 points on either side, and 20
    // for the label plus 21 below or above in height. The label could then be 94 wide.
    EXPECT_EQ(HTAurigaIconView::defaultIconSize(), (FNSize{visible.width + 24, visible.height + 20 + 21}));
    EXPECT_EQ(page.defaultIconSize(), HTAurigaIconView::defaultIconSize());
    EXPECT_EQ(HTAurigaIconView::_rectForLayoutMetric(1), FNRect::make(12, 12, visible.width, visible.height));
    EXPECT_EQ(HTAurigaIconView::maxLabelSize(), (FNSize{visible.width + 24 + 10, 22}));
    EXPECT_FALSE(HTAurigaIconView::canShowLabelAccessoryView());
}

// An 800 x 480 icon area without buttons: side 73, top 82, bottom 73, dots in the 35 points at
// the bottom; one page shows no arrows and does not scroll.
TEST_F(HTAurigaIconViewsTest, InsetsWithoutButtons)
{
    show(folderOfIcons(8), HTAurigaInteractionAffordanceKnob | HTAurigaInteractionAffordanceTouchGesture);
    // The order is top, left, bottom, right. The two sides leave 800 - 2 x 73 = 654 points of
    // width for the four columns.
    EXPECT_EQ(view_->listViewInsets(), (FNEdgeInsets{82, 73, 73, 73}));
    EXPECT_EQ(view_->pageControl()->frame(), FNRect::make(0, 445, 800, 35));
    // The scroll view ends at 445, where the dots begin, and 445 + 35 = 480, so the two fill the
    // area without overlapping.
    EXPECT_EQ(view_->scrollView()->frame(), FNRect::make(0, 0, 800, 445));
    EXPECT_TRUE(view_->scrollLeftButton()->isHidden());
    EXPECT_TRUE(view_->scrollRightButton()->isHidden());
    EXPECT_EQ(view_->scrollingDisabledReasons().count("SingleIconList-No-Scrolling-Necessary"), 1u);
    auto page = std::dynamic_pointer_cast<HTAurigaRootIconListView>(view_->iconListViewAtIndex(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->topIconInset(), 82);
    EXPECT_EQ(page->sideIconInset(), 73);
}

// Two pages on a touch-button car: both arrows, the left one off on the first page; the right
// arrow turns the page and the arrows follow.
TEST_F(HTAurigaIconViewsTest, ArrowsTurnPages)
{
    show(folderOfIcons(12), HTAurigaInteractionAffordanceTouchButton);
    ASSERT_EQ(view_->iconListViewCount(), 2u);
    EXPECT_TRUE(view_->isButtonUXEnabled());
    EXPECT_FALSE(view_->scrollLeftButton()->isHidden());
    EXPECT_FALSE(view_->scrollRightButton()->isHidden());
    EXPECT_FALSE(view_->scrollLeftButton()->isEnabled());
    EXPECT_TRUE(view_->scrollRightButton()->isEnabled());
    EXPECT_EQ(view_->scrollingDisabledReasons().count("SingleIconList-No-Scrolling-Necessary"), 0u);
    // The size is read from the view, so the frames hold for any button size: one of 60 x 50 would
    // put the left arrow at (0, 430) and the right one at x = 740.
    const FNSize button = view_->scrollButtonSize();
    EXPECT_EQ(view_->scrollLeftButton()->frame(), FNRect::make(0, 480 - button.height, button.width, button.height));
    EXPECT_EQ(view_->scrollRightButton()->frame().minX(), 800 - button.width);

    // Sends the event of a finished tap, so the button's own action turns the page; time then
    // moves on and pending work runs before the index is read.
    view_->scrollRightButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(view_->currentPageIndex(), 1);
    EXPECT_TRUE(view_->scrollLeftButton()->isEnabled());
    EXPECT_FALSE(view_->scrollRightButton()->isEnabled());
}

// In a right-to-left layout the left arrow goes to the next page.
TEST_F(HTAurigaIconViewsTest, RightToLeftArrowsSwap)
{
    // Set before show(), so that the first layout already sees the direction.
    PWApplication::setUserInterfaceLayoutDirection(1);
    show(folderOfIcons(12), HTAurigaInteractionAffordanceTouchButton);
    EXPECT_TRUE(view_->scrollLeftButton()->isEnabled());
    EXPECT_FALSE(view_->scrollRightButton()->isEnabled());
    view_->scrollLeftButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    advance(1);
    runUntilIdle();
    // The index follows the order of the pages, not their place on screen: the page to the left is
    // still page 1.
    EXPECT_EQ(view_->currentPageIndex(), 1);
}

// A full-screen override enlarges the icon area by the status-bar strip while the pages keep
// their frames.
TEST_F(HTAurigaIconViewsTest, FullScreenOverrideKeepsThePages)
{
    show(folderOfIcons(8), HTAurigaInteractionAffordanceTouchGesture);
    // 756 is 800 less the 44-point strip; the insets and scroll frame recorded below belong to
    // this narrower area.
    view_->setFrame(FNRect::make(0, 0, 756, 480));
    view_->setNeedsLayout();
    view_->layoutIfNeeded();
    const FNEdgeInsets before = view_->listViewInsets();
    const FNRect scroll = view_->scrollView()->frame();
    auto strategy = std::make_shared<HTAurigaIconLayoutOverrideStrategy>(*session_);
    // A negative left inset widens the area: x goes from 0 to -44 and the width from 756 to 800,
    // the frame set next.
    EXPECT_EQ(strategy->layoutInsets(), (FNEdgeInsets{0, -44, 0, 0}));
    view_->setFrame(FNRect::make(-44, 0, 800, 480));
    // No layout call follows: the values must be right as soon as the strategy is set.
    view_->setIconLayoutOverrideStrategy(strategy);
    EXPECT_EQ(view_->listViewInsets(), before);
    EXPECT_EQ(view_->scrollView()->frame().size, scroll.size);
    // In the window the pages stay put, since -44 + 44 = 0.
    EXPECT_EQ(view_->scrollView()->frame().minX(), 44);
}

// The car's badge is a red disc of its own, shared under its key; its metrics are the car's.
TEST_F(HTAurigaIconViewsTest, BadgeBackgroundAndMetrics)
{
    auto background = HTAurigaIconBadgeView::_checkoutBackgroundImage();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->countedMapKeyString(), "AurigaBadgeBackground");
    // Compares pointers: a second checkout, made while the first is still held, gives the same
    // image object.
    EXPECT_EQ(HTAurigaIconBadgeView::_checkoutBackgroundImage(), background);
    EXPECT_EQ(HTAurigaIconBadgeView::_textFont()->pointSize(), 16);
    EXPECT_EQ(HTAurigaIconBadgeView::_maxTextWidth(), 53);
    EXPECT_EQ(HTAurigaIconBadgeView::_textPadding(), 12);
}

// The page dots: 7-point discs, white on the current page and faint elsewhere, 16 points apart.
TEST_F(HTAurigaIconViewsTest, PageDots)
{
    HTAurigaIconListPageControl dots(FNRect{}, 2);
    auto on = dots._iconListIndicatorImage(true);
    auto off = dots._iconListIndicatorImage(false);
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->size(), (FNSize{7, 7}));
    EXPECT_EQ(dots._indicatorSpacing(), 16);
    auto onPixels = HTWriteTestImage(PWImageDisplayBitmap(on), "car-dot-on");
    auto offPixels = HTWriteTestImage(PWImageDisplayBitmap(off), "car-dot-off");
    ASSERT_TRUE(onPixels && offPixels);
    // At 2 pixels a point a 7-point disc is 14 pixels across, so (7, 7) lies beside its centre,
    // while (0, 0) is a corner outside the disc.
    EXPECT_NEAR(onPixels->pixelAt(7, 7).alpha, 1.0, 0.02);
    EXPECT_NEAR(offPixels->pixelAt(7, 7).alpha, 0.3, 0.02);
    EXPECT_EQ(onPixels->pixelAt(0, 0).alpha, 0);
}

// A car page of the demo phone's applications with a badge and both arrows, as the car shows it.
TEST_F(HTAurigaIconViewsTest, CarIconPagePicture)
{
    boot();
    auto controller = HTIconController::sharedInstance();
    auto model = controller->model();
    auto folder = HTFolder::create<HTFolder>(5, 8);
    // Nine bundles, one more than a page holds, call for a second page and thus for arrows. A
    // bundle the model has no icon for is skipped.
    for (const char* bundle : {"com.varnel.phone", "com.varnel.Music", "com.varnel.Maps", "com.varnel.Messages",
                               "com.varnel.vistel", "com.varnel.calendar", "com.varnel.notes", "com.varnel.Mailer",
                               "com.varnel.reminders"})
        if (auto icon = model->applicationIconForBundleIdentifier(bundle))
            folder->addIcon(icon);
    // Messages is fourth in the list, so its badge falls on the first page, the one shown.
    if (auto messages = model->applicationIconForBundleIdentifier("com.varnel.Messages"))
        messages->setBadge(FNValue(3));
    auto map = HTIconViewMap::withIconModelScreenDelegateViewDelegate(model, PWScreen::_carScreen(), controller, nullptr);
    ASSERT_TRUE(map);
    show(folder, HTAurigaInteractionAffordanceTouchButton, map);
    runUntilIdle();
    // Drawn at 1 pixel a point, so the 800-point area gives a picture 800 pixels wide.
    auto picture = HTRenderViewToTestImage(window_, "car-icon-page", 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 800);
}
