// Deleting applications from the demo phone's home screen, by finger and through the delete
// question's answers, and the home screen's one-time notices.

#include "homescreen/HTHomeScreenInHandTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRelatedDataDeletionAlertItem.h"
#include "applications/HTApplicationController.h"
#include "applications/HTPlayhall.h"
#include "compositing/LYLayer.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "homescreen/HTHomeScreenNagAlert.h"
#include "homescreen/icons/HTCloseBoxView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "searchui/LMUISearchViewController.h"
#include "skyvault/SKVDocumentUsage.h"
#include "support/HTAlertTaps.h"
#include "support/HTPlaceholderSupport.h"
#include "support/HTTestImages.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "vitalis/VLHealthStore.h"
#include "support/SPCrashReportSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kUninstallHeadlines = "com.example.newsreader";
constexpr const char* kUninstallTrails = "com.example.trailmap";
constexpr const char* kUninstallPuzzler = "com.example.puzzler";

class HTHomeScreenUninstallTest : public HTHomeScreenInHandTest {
protected:
    std::shared_ptr<HTAlertItemsController> alerts() const { return HTAlertItemsController::sharedInstance(); }
    std::shared_ptr<HTIcon> applicationIcon(const std::string& bundleIdentifier) const
    {
        return icons->model()->applicationIconForBundleIdentifier(bundleIdentifier);
    }
    // The bundle identifiers the saved layout names anywhere.
    static std::string savedLayout()
    {
        const auto state = FNPropertyListSerialization::propertyListWithContentsOfFile("/home/Library/Hearth/IconState.plist");
        return state ? state->description() : std::string();
    }
    // The delete question for the icon, shown as the close box shows it.
    std::shared_ptr<HTDeleteIconAlertItem> askToDelete(const std::string& bundleIdentifier)
    {
        auto item = std::make_shared<HTDeleteIconAlertItem>(applicationIcon(bundleIdentifier));
        alerts()->activateAlertItemAnimated(item, false);
        runUntilIdle();
        return item;
    }
    std::shared_ptr<PWAlertView> shownSheet() const
    {
        auto item = alerts()->visibleAlertItem();
        return item ? item->alertSheet() : nullptr;
    }
    void answer(long index)
    {
        auto sheet = shownSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->dismissWithClickedButtonIndexAnimated(index, false);
        runUntilIdle();
    }
    bool isGone(const std::string& bundleIdentifier) const { return !applicationIcon(bundleIdentifier); }

    PWTouchInjector hand;
    FNLogCapture log_;
};

// A finger holds Headlines on the second page until the icons jiggle, taps its close box and
// confirms on the drawn sheet: the icon shrinks away over 0.2 s, leaves the page and the saved
// layout, and the application is gone.
TEST_F(HTHomeScreenUninstallTest, FingerDeletesAnApplication)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    auto headlines = icons->homescreenIconViewMap()->mappedIconViewForIcon(applicationIcon(kUninstallHeadlines));
    ASSERT_NE(headlines, nullptr);
    const int finger = hand.touchDownAtPoint(screenPointOf(headlines));
    runUntilIdle();
    advance(0.8);
    runUntilIdle();
    hand.liftTouch(finger);
    settle();
    ASSERT_TRUE(icons->isEditing());
    auto closeBox = headlines->closeBox();
    ASSERT_NE(closeBox, nullptr);
    ASSERT_NE(closeBox->window(), nullptr);
    const FNRect box = closeBox->bounds();
    const FNPoint inWindow = closeBox->convertPointToView({box.midX(), box.midY()}, nullptr);
    hand.tapAtPoint({closeBox->window()->frame().minX() + inWindow.x, closeBox->window()->frame().minY() + inWindow.y});
    runUntilIdle();
    advance(0.5);
    runUntilIdle();

    auto item = std::dynamic_pointer_cast<HTDeleteIconAlertItem>(alerts()->visibleAlertItem());
    ASSERT_NE(item, nullptr);
    auto sheet = item->alertSheet();
    EXPECT_EQ(sheet->title(), "Delete “Headlines”?");
    EXPECT_EQ(sheet->message(), "Deleting this application will also delete its data.");
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("Delete"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), std::optional<std::string>("Cancel"));
    EXPECT_EQ(sheet->cancelButtonIndex(), 1) << "only a tap on Delete deletes";
    HTRenderScreenToTestImage("uninstall-delete-question", PWScreen::mainScreen()->scale());

    HTTapAlertButtonTitled(sheet, "Delete");
    runUntilIdle();
    advance(0.1);
    const double halfway = headlines->layer()->presentationTransform().affine().a;
    EXPECT_LT(halfway, 0.9);
    EXPECT_GT(halfway, 0.01);
    HTRenderScreenToTestImage("uninstall-shrinking", PWScreen::mainScreen()->scale());
    advance(0.15);
    runUntilIdle();
    settle();
    EXPECT_TRUE(isGone(kUninstallHeadlines));
    EXPECT_EQ(savedLayout().find(kUninstallHeadlines), std::string::npos);
    EXPECT_NE(savedLayout().find(kUninstallTrails), std::string::npos);
    for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
        EXPECT_NE(icon->applicationBundleID(), std::optional<std::string>(kUninstallHeadlines));
    HTRenderScreenToTestImage("uninstall-gone", PWScreen::mainScreen()->scale());
}

// Cancelling, or the sheet's own cancellation (a lock, the home button), keeps the application.
TEST_F(HTHomeScreenUninstallTest, CancelKeepsTheApplication)
{
    askToDelete(kUninstallHeadlines);
    answer(HTDeleteIconAlertItem::kCancelButtonIndex);
    EXPECT_FALSE(isGone(kUninstallHeadlines));
    askToDelete(kUninstallHeadlines);
    auto sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->dismissWithClickedButtonIndexAnimated(sheet->cancelButtonIndex(), false);
    runUntilIdle();
    EXPECT_FALSE(isGone(kUninstallHeadlines));
}

// Search stops offering a deleted application: the results it had found are dropped with their rows.
TEST_F(HTHomeScreenUninstallTest, SearchForgetsItsResults)
{
    auto search = LMUISearchViewController::sharedInstance();
    search->setQueryText("head");
    ASSERT_EQ(search->resultIdentifiers(), std::vector<std::string>{kUninstallHeadlines});
    ASSERT_EQ(search->resultRowViews().size(), 1u);
    askToDelete(kUninstallHeadlines);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    settle();
    ASSERT_TRUE(isGone(kUninstallHeadlines));
    EXPECT_TRUE(search->resultIdentifiers().empty());
    EXPECT_TRUE(search->resultRowViews().empty());
    EXPECT_FALSE(search->_hasResults());
}

// The wordings the cloud-documents answer chooses, and how many confirmations each takes.
TEST_F(HTHomeScreenUninstallTest, CloudWordingsAndConfirmations)
{
    const std::string plain = "Deleting this application will also delete its data.";
    const std::string cloud = "Deleting this application will also delete its data. Its documents stay in the cloud.";
    const std::string pending =
        "Deleting this application will also delete its data, and changes not yet in the cloud will be lost.";
    struct Case {
        const char* bundleIdentifier;
        bool inCloud, pendingChanges;
        std::vector<std::string> bodies; // one per confirmation
    };
    const Case cases[] = {
        {kUninstallHeadlines, true, true, {cloud, pending}},
        {kUninstallTrails, false, true, {pending}},
        {kUninstallPuzzler, true, false, {cloud}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        SKVDocumentUsageSimulation::setUsage(c.bundleIdentifier, c.inCloud, c.pendingChanges);
        auto item = askToDelete(c.bundleIdentifier);
        for (const std::string& body : c.bodies) {
            ASSERT_EQ(alerts()->visibleAlertItem(), item);
            EXPECT_EQ(shownSheet()->message(), body);
            EXPECT_FALSE(isGone(c.bundleIdentifier));
            answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
        }
        settle();
        EXPECT_TRUE(isGone(c.bundleIdentifier));
    }
    EXPECT_EQ(SKVDocumentUsageSimulation::questionCount(), 3) << "once per item, though shown twice";
}

// A cloud service that cannot answer is logged, and the plain wording shows.
TEST_F(HTHomeScreenUninstallTest, CloudErrorIsLogged)
{
    SKVDocumentUsageSimulation::setError(kUninstallHeadlines, "service busy");
    askToDelete(kUninstallHeadlines);
    EXPECT_EQ(shownSheet()->message(), "Deleting this application will also delete its data.");
    EXPECT_TRUE(log_.contains("Can't retrieve Skyvault application usage information for: com.example.newsreader : service busy"));
}

// An application with game data, a player signed in to the game service.
class HTHomeScreenGameDataUninstallTest : public HTHomeScreenUninstallTest {
protected:
    void SetUp() override
    {
        writePlist("/Applications/MelodeonMetadata.plist", FNValue::dictionary({{"playhallEverEnabled", true}}));
        HTHomeScreenUninstallTest::SetUp();
        // The game service keeps its player in its own preferences.
        auto playhall = FNUserDefaults::withDomain(kHTPlayhallDefaultsDomain);
        playhall->setObjectForKey("player-7", kHTPlayhallAuthenticatedPlayerKey);
        ASSERT_TRUE(playhall->synchronize());
    }
};

// Confirming asks the related-data question instead of deleting.
TEST_F(HTHomeScreenGameDataUninstallTest, GameDataAsksAboutIt)
{
    ASSERT_TRUE(HTPlayhall::hasAuthenticatedAccount());
    askToDelete(kUninstallTrails);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    auto related = std::dynamic_pointer_cast<HTRelatedDataDeletionAlertItem>(alerts()->visibleAlertItem());
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(related->relatedDataStores(), (std::set<long>{HTRelatedDataDeletionAlertItem::kPlayhallDataStore}));
    EXPECT_FALSE(isGone(kUninstallTrails));
}

// An application with game data but nobody signed in to the game service: the data is not asked
// about, the application just goes.
class HTHomeScreenGameDataWithoutPlayerUninstallTest : public HTHomeScreenUninstallTest {
protected:
    void SetUp() override
    {
        writePlist("/Applications/MelodeonMetadata.plist", FNValue::dictionary({{"playhallEverEnabled", true}}));
        HTHomeScreenUninstallTest::SetUp();
    }
};

TEST_F(HTHomeScreenGameDataWithoutPlayerUninstallTest, NoPlayerNoQuestion)
{
    EXPECT_FALSE(HTPlayhall::hasAuthenticatedAccount());
    askToDelete(kUninstallTrails);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    runUntilIdle();
    EXPECT_EQ(std::dynamic_pointer_cast<HTRelatedDataDeletionAlertItem>(alerts()->visibleAlertItem()), nullptr);
    advance(1);
    settle();
    EXPECT_TRUE(isGone(kUninstallTrails));
}

// The health answer: one that says the application provided data leads to the related-data
// question; none within 30 s counts as no data, logs and deletes; an error counts as none.
TEST_F(HTHomeScreenUninstallTest, HealthAnswerIsWaitedForAtMostThirtySeconds)
{
    VLHealthStoreSimulation::setHealthDataAvailable(true);
    VLHealthStoreSimulation::setAnswersHeld(true);
    VLHealthStoreSimulation::setSourceProvidedData(kUninstallHeadlines, true);
    askToDelete(kUninstallHeadlines);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    advance(5);
    EXPECT_FALSE(isGone(kUninstallHeadlines));
    VLHealthStoreSimulation::setAnswersHeld(false);
    runUntilIdle();
    auto related = std::dynamic_pointer_cast<HTRelatedDataDeletionAlertItem>(alerts()->visibleAlertItem());
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(related->relatedDataStores(), (std::set<long>{HTRelatedDataDeletionAlertItem::kVitalisDataStore}));
    alerts()->deactivateAlertItemReasonAnimated(related, HTAlertItemDeactivationReasonProgrammatic, false);
    runUntilIdle();

    VLHealthStoreSimulation::setAnswersHeld(true);
    VLHealthStoreSimulation::setSourceProvidedData(kUninstallTrails, true);
    askToDelete(kUninstallTrails);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    advance(29.5);
    EXPECT_FALSE(isGone(kUninstallTrails));
    EXPECT_FALSE(log_.contains("Timed out waiting for Vitalis to respond"));
    advance(1);
    settle();
    EXPECT_TRUE(log_.contains("Timed out waiting for Vitalis to respond"));
    EXPECT_TRUE(isGone(kUninstallTrails));
    VLHealthStoreSimulation::setAnswersHeld(false);
    runUntilIdle();
    EXPECT_EQ(alerts()->visibleAlertItem(), nullptr) << "the late answer changes nothing";

    VLHealthStoreSimulation::setSourceError(kUninstallPuzzler, "no store");
    askToDelete(kUninstallPuzzler);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    settle();
    EXPECT_TRUE(log_.contains("Couldn't determine whether app com.example.puzzler provided health data: no store"));
    EXPECT_TRUE(isGone(kUninstallPuzzler));
}

// Confirming the delete of an application still downloading cancels its download (the icon is
// marked as taken away by the user) and uninstalls nothing.
TEST_F(HTHomeScreenUninstallTest, DownloadingIconCancelsItsDownload)
{
    auto downloading = HTDownloadingIcon::withApplicationPlaceholder(placeholderFor("com.example.game", "Game"));
    ASSERT_TRUE(icons->isUninstallSupportedForIcon(downloading));
    auto item = std::make_shared<HTDeleteIconAlertItem>(downloading);
    alerts()->activateAlertItemAnimated(item, false);
    runUntilIdle();
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    EXPECT_TRUE(log_.contains("CANCEL: com.example.game"));
    EXPECT_TRUE(downloading->uninstalledByUser());
    EXPECT_FALSE(downloading->isUninstalled());
}

// An application that may not be removed shows the not-allowed texts and one button that deletes
// nothing.
TEST_F(HTHomeScreenUninstallTest, RemovalNotAllowed)
{
    applicationIcon(kUninstallHeadlines)->application()->setUninstallAllowed(false);
    askToDelete(kUninstallHeadlines);
    auto sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Cannot Delete");
    EXPECT_EQ(sheet->numberOfButtons(), 1);
    answer(0);
    EXPECT_FALSE(isGone(kUninstallHeadlines));
}

// Deleting the last icon of a closed folder takes the folder's icon away with it, and the saved
// layout no longer holds the folder.
TEST_F(HTHomeScreenUninstallTest, LastIconTakesTheClosedFolder)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    std::shared_ptr<HTIcon> games;
    for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
        if (icon->isFolderIcon())
            games = icon;
    ASSERT_NE(games, nullptr);
    ASSERT_NE(savedLayout().find("Games"), std::string::npos);
    icons->uninstallIcon(applicationIcon(kUninstallPuzzler));
    settle();
    EXPECT_TRUE(isGone(kUninstallPuzzler));
    EXPECT_TRUE(games->isUninstalled());
    for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
        EXPECT_NE(icon, games);
    EXPECT_EQ(savedLayout().find("Games"), std::string::npos);
}

// Deleting the last icon of the open folder closes it, and the emptied folder's icon then shrinks
// away and leaves the saved layout.
TEST_F(HTHomeScreenUninstallTest, LastIconClosesTheOpenFolder)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    std::shared_ptr<HTFolderIcon> games;
    for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
        if (auto folder = std::dynamic_pointer_cast<HTFolderIcon>(icon))
            games = folder;
    ASSERT_NE(games, nullptr);
    icons->openFolderAnimated(games->folder(), false);
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    askToDelete(kUninstallPuzzler);
    answer(HTDeleteIconAlertItem::kConfirmButtonIndex);
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_TRUE(isGone(kUninstallPuzzler));
    EXPECT_TRUE(games->isUninstalled());
    EXPECT_EQ(savedLayout().find("Games"), std::string::npos);
}

// The reorder notice: not without a store download unless asked always, never twice while one is
// queued, not while editing is forbidden, and never again once the user dismissed it; a dismissal
// by the lock lets it come back.
TEST_F(HTHomeScreenUninstallTest, ReorderNoticeOnlyUntilTheUserDismissesIt)
{
    auto count = [this] { return alerts()->alertItemsOfClass<HTReorderInfoAlert>().size(); };
    icons->showInfoAlertIfNeeded(false);
    EXPECT_EQ(count(), 0u);
    icons->showInfoAlertIfNeeded(true);
    icons->showInfoAlertIfNeeded(true);
    runUntilIdle();
    ASSERT_EQ(count(), 1u);
    auto notice = alerts()->alertItemsOfClass<HTReorderInfoAlert>().front();
    EXPECT_EQ(std::static_pointer_cast<HTReorderInfoAlert>(notice)->title(), "Arrange Your Applications");
    alerts()->deactivateAlertItemReasonAnimated(notice, HTAlertItemDeactivationReasonLock, false);
    runUntilIdle();
    EXPECT_FALSE(HTDefaults::localDefaults()->iconDefaults()->didShowIconReorderAlert());
    icons->showInfoAlertIfNeeded(true);
    runUntilIdle();
    ASSERT_EQ(count(), 1u);
    answer(0);
    EXPECT_TRUE(HTDefaults::localDefaults()->iconDefaults()->didShowIconReorderAlert());
    icons->showInfoAlertIfNeeded(true);
    EXPECT_EQ(count(), 0u);
}

// The carrier-debugging notice on a phone that may not force debugging information: nothing.
TEST_F(HTHomeScreenUninstallTest, NoCarrierNoticeWithoutTheAnswer)
{
    icons->showCarrierDebuggingAlertIfNeeded();
    EXPECT_TRUE(alerts()->alertItemsOfClass<HTCarrierDebuggingAlert>().empty());
}

// A phone whose device properties let it force debugging information.
class HTHomeScreenCarrierNoticeTest : public HTHomeScreenUninstallTest {
protected:
    void SetUp() override
    {
        FNValue device = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist").value_or(FNValue());
        FNValue answers = device["Answers"];
        answers.set("HTCanForceDebuggingInfo", FNValue(true));
        device.set("Answers", answers);
        writePlist("/device.plist", device);
        DQReloadAnswersForTesting();
        HTHomeScreenUninstallTest::SetUp();
    }
};

// The notice shows once per system build: not while one is queued, not again once the user
// dismissed it (which turns carrier debugging on and keeps the build), again with another build.
TEST_F(HTHomeScreenCarrierNoticeTest, OncePerBuild)
{
    auto count = [this] { return alerts()->alertItemsOfClass<HTCarrierDebuggingAlert>().size(); };
    icons->showCarrierDebuggingAlertIfNeeded();
    icons->showCarrierDebuggingAlertIfNeeded();
    runUntilIdle();
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(shownSheet()->title(), "Carrier Debugging");
    answer(0);
    EXPECT_TRUE(log_.contains("Configured device for carrier debugging."));
    EXPECT_TRUE(SPCarrierDebuggingIsConfigured());
    const auto misc = HTDefaults::localDefaults()->miscellaneousDefaults();
    EXPECT_EQ(misc->carrierDebuggingAlertVersion(), HTPlatformController::sharedInstance()->systemBuildVersion().value_or("?"));
    icons->showCarrierDebuggingAlertIfNeeded();
    EXPECT_EQ(count(), 0u);
    misc->setCarrierDebuggingAlertVersion("12A100");
    icons->showCarrierDebuggingAlertIfNeeded();
    EXPECT_EQ(count(), 1u);
}

} // namespace
