#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "foundation/FNHoldRegistry.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kSamplingSuspended = "wallpaper color sampling suspended";

// The root pages of the demo phone at rest, scrolled by a finger.
class HTRootPagesScrollTest : public HTHomeScreenAtRestTestCase {
protected:
    bool samplingSuspended() const { return FNHoldRegistry::isHeld(kSamplingSuspended, HTFolderScrollingColorSamplingReason); }
    // The centre of the view on the screen.
    static FNPoint screenPointOf(const std::shared_ptr<PWView>& view)
    {
        const FNRect bounds = view->bounds();
        const FNPoint inWindow = view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    // A finger dragged across the pages from right to left, then lifted.
    void flickToTheNextPage()
    {
        const int finger = panel_.touchDownAtPoint({280, 300});
        for (const double x : {220.0, 140.0, 60.0}) {
            advance(0.03);
            runUntilIdle();
            panel_.moveTouchToPoint(finger, {x, 300});
        }
        panel_.liftTouch(finger);
        settle();
    }
    // A finger held on the first icon of the current page until editing begins, then lifted.
    void holdAnIconToEdit()
    {
        const auto first = root()->currentIconListView()->icons().front();
        const int finger = panel_.touchDownAtPoint(screenPointOf(icons->homescreenIconViewMap()->mappedIconViewForIcon(first)));
        for (int step = 0; step < 6; ++step) {
            advance(0.25);
            runUntilIdle();
        }
        panel_.liftTouch(finger);
        settle();
    }
    // Every icon of the current page has a view whose centre is on the screen.
    void expectCurrentPageIconsOnScreen()
    {
        const auto list = root()->currentIconListView();
        ASSERT_TRUE(list && !list->icons().empty());
        for (const auto& icon : list->icons()) {
            const auto view = list->viewMap()->mappedIconViewForIcon(icon);
            ASSERT_TRUE(view && view->window());
            EXPECT_TRUE(PWScreen::mainScreen()->bounds().containsPoint(screenPointOf(view)))
                << icon->displayName().value_or("?") << " at " << screenPointOf(view).x << ", " << screenPointOf(view).y;
        }
    }
    PWTouchInjector panel_;
};

// A finger dragging the pages while the icon model is laid out again (the pages' views made
// anew under it) leaves the wallpaper's colour sampling suspended by nothing once it lifts.
TEST_F(HTRootPagesScrollTest, PagesReplacedMidDragGiveBackColourSampling)
{
    struct Case {
        const char* name;
        std::function<void(HTIconController&)> cut;
    };
    const Case cases[] = {
        {"a relayout", [](HTIconController& icons) { icons.relayout(); }},
        {"an imported layout", [](HTIconController& icons) { icons.importIconState(icons.model()->exportState(true)); }},
        {"two applications hidden",
         [](HTIconController& icons) {
             icons.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {"com.varnel.notes", "com.varnel.Maps"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = root();
        const int finger = panel_.touchDownAtPoint({280, 300});
        for (const double x : {200.0, 150.0}) {
            advance(0.03);
            runUntilIdle();
            panel_.moveTouchToPoint(finger, {x, 300});
        }
        ASSERT_TRUE(samplingSuspended());
        c.cut(*icons);
        settle();
        EXPECT_NE(root(), before) << "the pages were made anew";
        panel_.liftTouch(finger);
        settle();
        EXPECT_FALSE(samplingSuspended()) << FNHoldRegistry::description();
    }
}

// Pages flicked by a finger to the empty page editing adds at the end, then editing ended by a
// lock: that page goes, and after the unlock and the pages come to rest on the last one kept, its icons on screen.
TEST_F(HTRootPagesScrollTest, EditingEndedOnItsEmptyPageRestsOnTheLastPageKept)
{
    const long kept = long(root()->contentView()->iconListViews().size());
    holdAnIconToEdit();
    ASSERT_TRUE(icons->isEditing());
    const long pages = long(root()->contentView()->iconListViews().size());
    ASSERT_EQ(pages, kept + 1) << "editing adds an empty page";
    for (long page = 0; page < pages && icons->currentIconListIndex() < pages - 1; ++page)
        flickToTheNextPage();
    ASSERT_EQ(icons->currentIconListIndex(), pages - 1);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    settle();
    ASSERT_FALSE(icons->isEditing());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    settle();
    EXPECT_EQ(icons->currentIconListIndex(), kept - 1);
    expectCurrentPageIconsOnScreen();
}

// A flick while editing towards the empty page editing adds at the end, and while the pages
// still glide an application is hidden, so that page closes up: the pages come to rest on a
// page kept, with its icons on the screen, not where the glide was heading.
TEST_F(HTRootPagesScrollTest, HideThatClosesAPageUpMidGlideRestsOnAPageKept)
{
    holdAnIconToEdit();
    ASSERT_TRUE(icons->isEditing());
    const long pages = long(root()->contentView()->iconListViews().size());
    for (long page = 0; page < pages && icons->currentIconListIndex() < pages - 2; ++page)
        flickToTheNextPage();
    ASSERT_EQ(icons->currentIconListIndex(), pages - 2);
    const auto hidden = root()->iconListViewAtIndex(0)->icons().front();
    ASSERT_TRUE(hidden->isApplicationIcon());

    const int flick = panel_.touchDownAtPoint({280, 300});
    for (const double x : {220.0, 140.0, 60.0}) {
        advance(0.03);
        runUntilIdle();
        panel_.moveTouchToPoint(flick, {x, 300});
    }
    panel_.liftTouch(flick);
    advance(0.1);
    runUntilIdle();
    ASSERT_TRUE(root()->contentView()->scrollView()->isDecelerating()) << "the pages still glide";
    icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {hidden->application()->bundleIdentifier()});
    settle();

    const auto view = root()->contentView();
    const long now = long(view->iconListViews().size());
    ASSERT_LT(now, pages) << "a page closed up";
    ASSERT_GE(icons->currentIconListIndex(), 0);
    ASSERT_LT(icons->currentIconListIndex(), now);
    expectCurrentPageIconsOnScreen();
}

} // namespace
