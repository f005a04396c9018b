#include "testrecipes/HTTestRecipeTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "car/HTAurigaBulletinBannerItem.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "foundation/FNDistributedNotificationCenter.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBannerContext.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "postwall/POBulletin.h"
#include "stagehand/SHSSystemService.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWCollectionView.h"
#include "toolkit/PWTableView.h"

#include <gtest/gtest.h>

namespace {

class HTBulletinRecipesTest : public HTTestRecipeTestCase {
protected:
    static void setTour(const FNValue& tour)
    {
        FNUserDefaults::standardUserDefaults()->setObjectForKey(tour, "HTBulletinTourApplications");
    }
    static FNValue stop(const char* bundleID, const char* title, FNValue message = FNValue())
    {
        auto entry = FNValue::dictionary({{"bundleID", bundleID}, {"title", title}});
        if (!message.isNull())
            entry.set("message", message);
        return entry;
    }
    // The bulletin of the banner on screen, or none.
    static std::shared_ptr<POBulletin> bannerBulletin()
    {
        auto banners = HTBannerController::sharedInstance();
        if (!banners->isShowingBanner())
            return nullptr;
        auto container = banners->bannerViewController();
        auto context = container ? container->bannerContext() : nullptr;
        auto item = context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->seedBulletin() : nullptr;
    }
    // Volume up and the banner it brings, given a moment to come in.
    std::shared_ptr<POBulletin> upAndBanner()
    {
        volumeUp();
        for (int step = 0; step < 20 && !bannerBulletin(); ++step)
            advance(0.1);
        return bannerBulletin();
    }
    // Volume up, the banner read, and the banner let go.
    std::string showStop()
    {
        auto bulletin = upAndBanner();
        const std::string title = bulletin ? bulletin->title() : "";
        advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration + 1);
        return title;
    }
};

} // namespace

// Two stops: up shows stop 1, again stop 1; down then up stop 2; down wraps to stop 1. A stop
// without a message gives a bulletin without one.
TEST_F(HTBulletinRecipesTest, TourWalksTheStops)
{
    setTour(FNValue(FNValue::Array{stop("com.varnel.notes", "First stop", "See here"), stop("com.varnel.Maps", "Second stop")}));
    choose("HTBulletinTourRecipe");
    auto first = upAndBanner();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "First stop");
    EXPECT_EQ(first->message(), "See here");
    EXPECT_EQ(first->sectionID(), "com.varnel.notes");
    EXPECT_EQ(first->bulletinID(), "ID");
    EXPECT_EQ(first->defaultAction()->launchBundleID(), "com.varnel.notes");
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration + 1);

    EXPECT_EQ(showStop(), "First stop");
    volumeDown();
    auto second = upAndBanner();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), "Second stop");
    EXPECT_EQ(second->message(), "");
    advance(HTBannerController::kDismissInterval + HTBannerController::kBannerAnimationDuration + 1);
    volumeDown();
    EXPECT_EQ(showStop(), "First stop");
}

// A numeric message fails the whole tour, for good: fixing the defaults later changes nothing
// for this recipe.
TEST_F(HTBulletinRecipesTest, MalformedTourDoesNothing)
{
    setTour(FNValue(FNValue::Array{stop("com.varnel.notes", "Fine"), stop("com.varnel.Maps", "Bad", FNValue(3))}));
    choose("HTBulletinTourRecipe");
    EXPECT_EQ(upAndBanner(), nullptr);
    EXPECT_TRUE(activeRecipe<HTTestRecipe>());
    setTour(FNValue(FNValue::Array{stop("com.varnel.notes", "Fine")}));
    volumeDown();
    EXPECT_EQ(upAndBanner(), nullptr);
}

namespace {

class HTBadgeCountRecipeTest : public HTBulletinRecipesTest {
protected:
    void prepareDevice() override { installApplication("Test", "com.varnel.Test"); }
};

} // namespace

// Volume up badges the test application with 1; volume down clears it.
TEST_F(HTBadgeCountRecipeTest, BadgeOneThenNone)
{
    choose("HTBadgeCountRecipe");
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Test");
    ASSERT_TRUE(application);
    volumeUp();
    EXPECT_EQ(application->badgeNumberOrString(), FNValue(1));
    volumeDown();
    EXPECT_TRUE(application->badgeNumberOrString().isNull());
}

// Without the test application the badge recipe does nothing.
TEST_F(HTBulletinRecipesTest, BadgeWithoutTheApplication)
{
    choose("HTBadgeCountRecipe");
    volumeUp();
    EXPECT_EQ(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Test"), nullptr);
}

// The demo news application also carries the widget the debugging recipe asks for.
class HTWidgetDebuggingRecipeTest : public HTBulletinRecipesTest {
protected:
    void prepareDevice() override
    {
        const std::string widget = "/Applications/Headlines.app/PlugIns/TodayView.appex";
        writePlist(widget + "/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", "com.varnel.TodayViewWidget"},
                                        {"FCBundleDisplayName", "Today View"},
                                        {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.widget-extension"}})},
                                        {"SHSimulatedWidget", FNValue::dictionary({{"SHLayerArchive", "Widget.lyarchive"},
                                                                                  {"SHPreferredHeight", 88}})}}));
        FNFileManager::defaultManager()->copyItemAtPath("/Applications/Headlines.app/PlugIns/TopStories.appex/Widget.lyarchive",
                                                        widget + "/Widget.lyarchive");
    }
};

// Volume up asks the system to open the shell with the today widget's extension keys; the shell
// takes its own request and brings the notification centre down with that widget enabled.
TEST_F(HTWidgetDebuggingRecipeTest, WidgetDebuggingOpensTheCentreWithTheWidget)
{
    choose("HTWidgetDebuggingTestRecipe");
    auto centre = HTNotificationCenterController::sharedInstance();
    ASSERT_FALSE(centre->isVisible());
    volumeUp();
    const auto requests = SHSSystemService::recordedOpenRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bundleIdentifier, "com.varnel.hearth");
    const FNValue& debugging = requests[0].options[SHSOpenApplicationOptionKeyDebuggingOptions];
    EXPECT_EQ(debugging[SHSDebugOptionKeyExtensionBundleID].stringValue(), "com.varnel.TodayViewWidget");
    EXPECT_EQ(debugging[SHSDebugOptionKeyExtensionPointID].stringValue(), "com.varnel.widget-extension");
    for (int step = 0; step < 60 && centre->presentedState() != HTNotificationCenterController::Presented; ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_TRUE(log_.contains("Succeeded in launching Notification Center for testing"));
    EXPECT_EQ(centre->presentedState(), HTNotificationCenterController::Presented);
    auto column = centre->viewController()->widgetHandlingViewControllerForWidgetWithIdentifier("com.varnel.TodayViewWidget");
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->widgetWithIdentifier("com.varnel.TodayViewWidget"));
    advance(1.0);
    runUntilIdle();
    HTRenderViewToTestImage(centre->viewController()->view(), "widget-debugging-recipe", 1);
}

namespace {

class HTCarTestNotificationRecipeTest : public HTBulletinRecipesTest {
protected:
    void prepareDevice() override { HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory()); }
    static std::shared_ptr<HTAurigaNotificationViewController> carList()
    {
        auto car = HTAurigaScreenManager::sharedInstance()->activeScreenController();
        return car ? car->notificationController() : nullptr;
    }
    // The title of the banner the car screen's list shows, or "".
    static std::string carBannerTitle()
    {
        auto context = carList() ? carList()->currentContext() : nullptr;
        auto item = context ? std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(context->item()) : nullptr;
        return item && item->bulletin() ? item->bulletin()->title() : "";
    }
};

} // namespace

// With a car plugged in, "Test Notifications" also asks the car screen's list for its test
// banner, on volume up and on volume down alike.
TEST_F(HTCarTestNotificationRecipeTest, TheCarScreenShowsTheTestNotification)
{
    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(carList());
    choose("HTBulletinRecipe");
    volumeUp();
    EXPECT_EQ(carBannerTitle(), "Test notification");
    auto window = HTAurigaScreenManager::sharedInstance()->activeScreenController()->notificationWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    // The banner has slid in.
    advance(PWCollectionView::kUpdateAnimationDuration);
    runUntilIdle();
    HTRenderViewToTestImage(window, "car-test-notification", 1);
    // The car banner times out, then volume down brings the same one.
    advance(10.5 + PWCollectionView::kUpdateAnimationDuration);
    EXPECT_EQ(carBannerTitle(), "");
    volumeDown();
    runUntilIdle();
    EXPECT_EQ(carBannerTitle(), "Test notification");
}

// Without a car only the main screen's banner comes.
TEST_F(HTBulletinRecipesTest, TestNotificationsWithoutACar)
{
    choose("HTBulletinRecipe");
    EXPECT_TRUE(upAndBanner());
    EXPECT_FALSE(HTAurigaScreenManager::sharedInstance()->activeScreenController());
}

namespace {

// Stands between the Today table and its controller: answers as the controller does and counts
// the whole reloads the table asks it for.
class HTTodayReloadCountingSource : public PWTableViewDataSource {
public:
    explicit HTTodayReloadCountingSource(std::shared_ptr<PWTableViewDataSource> inner) : inner_(std::move(inner)) {}
    int reloads = 0;
    std::size_t numberOfSectionsInTableView(PWTableView& table) override
    {
        ++reloads;
        return inner_->numberOfSectionsInTableView(table);
    }
    std::size_t tableViewNumberOfRowsInSection(PWTableView& table, std::size_t section) override
    {
        return inner_->tableViewNumberOfRowsInSection(table, section);
    }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override
    {
        return inner_->tableViewCellForRowAtIndexPath(table, indexPath);
    }
    double tableViewHeightForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override
    {
        return inner_->tableViewHeightForRowAtIndexPath(table, indexPath);
    }
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView& table, std::size_t section) override
    {
        return inner_->tableViewViewForHeaderInSection(table, section);
    }
    double tableViewHeightForHeaderInSection(PWTableView& table, std::size_t section) override
    {
        return inner_->tableViewHeightForHeaderInSection(table, section);
    }

private:
    std::shared_ptr<PWTableViewDataSource> inner_;
};

} // namespace

// With the notification centre pulled down, "Reload Today View Data" reloads the Today table
// once on volume up and twice on volume down.
TEST_F(HTBulletinRecipesTest, TodayReloadsOnceUpTwiceDown)
{
    HTNotificationCenterController::sharedInstance()->presentAnimated(false);
    runTransitions();
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    ASSERT_TRUE(centre && centre->viewController());
    auto columns = centre->viewController()->widgetHandlingViewControllers();
    ASSERT_FALSE(columns.empty());
    auto today = columns.front()->ncTableViewController();
    ASSERT_TRUE(today && today->isViewLoaded());
    auto table = today->tableView();
    auto counter = std::make_shared<HTTodayReloadCountingSource>(table->dataSource());
    table->setDataSource(counter);
    choose("HTWidgetHandlingBulletinViewControllerTestRecipe");
    volumeUp();
    EXPECT_EQ(counter->reloads, 1);
    EXPECT_FALSE(today->tableViewNeedsReload());
    volumeDown();
    EXPECT_EQ(counter->reloads, 3);
    table->setDataSource(today);
}

// Volume up tells usage prediction that the widget launch statistics changed; volume down hands
// the hidden notification centre an empty recommendation, which updates the widgets that have
// rows and logs them; while the centre is visible the recommendation is ignored.
TEST_F(HTBulletinRecipesTest, TandemPostsAndRecommends)
{
    choose("HTWidgetLaunchStatsTestRecipe");
    volumeUp();
    const auto posts = FNDistributedNotificationCenter::defaultCenter()->postedNotificationsForTesting();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().name, "TandemWidgetLaunchStatsUpdate");

    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    runTransitions();
    ASSERT_TRUE(centre->isVisible());
    volumeDown();
    EXPECT_TRUE(centre->isVisible());
    EXPECT_FALSE(log_.contains("Updated widgets: "));

    centre->dismissAnimated(false);
    runTransitions();
    advance(HTNotificationCenterController::kHideGrabberDelay + 0.5);
    runTransitions();
    ASSERT_FALSE(centre->isVisible()) << centre->presentedState() << " " << centre->transitionState();
    volumeDown();
    EXPECT_TRUE(log_.contains("Updated widgets: ("));
}
