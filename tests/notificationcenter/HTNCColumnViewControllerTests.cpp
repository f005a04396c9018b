/*
 * Checks the empty state of a notification column, from the placeholder's text and frame to its
 * vibrancy and layout validity. The fixture's helpers write the two settings that vibrancy depends
 * on, and the test flips them one at a time around a single live column.
 */
#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "notificationcenter/HTNCColumnViewController.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/_PWContentUnavailableView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HTNCColumnViewControllerTest : public HTShellTestCase {
protected:
    static void setColumnQuality(int quality) { HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey); }
    // Stores the value before posting, so an observer that reads the setting on the notification
    // finds the new one.
    static void setColumnContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    }
};

} // namespace

// An empty column shows its text; the vibrant look follows the quality and the contrast setting at once.
TEST_F(HTNCColumnViewControllerTest, ContentUnavailableViewFollowsContrast)
{
    setColumnQuality(100);
    setColumnContrast(false);
    auto column = HTNCColumnViewController::make<HTNCColumnViewController>();
    // Has to run before the first view() call below, since it covers the column without a view.
    EXPECT_EQ(column->contentSize(), (FNSize{0, 0})) << "no view, no content";
    column->view()->setFrame(FNRect::make(0, 0, 320, 480));
    column->view()->layoutIfNeeded();
    auto unavailable = column->contentUnavailableView();
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(column->contentProvidingView(), unavailable);
    EXPECT_EQ(unavailable->title(), "No Notifications");
    EXPECT_EQ(unavailable->frame(), FNRect::make(0, 0, 320, 480));
    EXPECT_EQ(column->contentSize(), (FNSize{320, 480}));
    EXPECT_EQ(unavailable->vibrantOptions(), 1u);
    // The placeholder already held must go from 1 to 0 here, with no new fetch or layout call.
    setColumnContrast(true);
    EXPECT_EQ(unavailable->vibrantOptions(), 0u);
    setColumnContrast(false);
    setColumnQuality(10);
    // Contrast is off again, so quality 10 alone accounts for the 0. setColumnQuality posts
    // nothing, hence the question to the class instead of the placeholder.
    EXPECT_EQ(HTNCColumnViewController::_contentUnavailableVibrantOptionsForCurrentState(), 0u);
    // Asking for the view already shown changes nothing; a size change measures again.
    column->transitionToContentUnavailableViewIfNecessary();
    EXPECT_EQ(column->contentProvidingView(), unavailable);
    EXPECT_TRUE(column->isLayoutValid());
    // Only the width changes, 320 to 300, and validity is read before another layoutIfNeeded.
    column->view()->setFrame(FNRect::make(0, 0, 300, 480));
    EXPECT_FALSE(column->isLayoutValid());
    EXPECT_EQ(column->layoutMode(), 0);
}
