#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHAppLibraryLogger.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHProcessManager.h"
#include "syncservice/SYSyncService.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <gtest/gtest.h>

namespace {

FNValue downloadedBundleInfo(const std::string& identifier, const std::string& name, const std::string& version = "1.0")
{
    return FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                {"FCBundleDisplayName", name},
                                {"FCBundleExecutable", name},
                                {"FCBundleVersion", version},
                                {"HTApplicationType", "User"},
                                {"PWDeviceFamily", FNValue::array({1, 2})}});
}

// The demo phone on its home screen while the installer brings applications in, as the store
// would: scripted downloads on the virtual clock.
class HTDownloadShellTest : public HTHomeScreenAtRestTestCase {
protected:
    std::shared_ptr<SHApplicationPlaceholder> download(const std::string& identifier, const std::string& name,
                                                       std::uint32_t installType, int steps = 4)
    {
        return SHApplicationLibrary::sharedInstance()->beginDownload(
            {identifier, name, installType, name, downloadedBundleInfo(identifier, name), steps, 1.0});
    }
    // The user turns to the icon's page.
    std::shared_ptr<HTIconView> viewOf(const std::shared_ptr<HTIcon>& icon)
    {
        icons->scrollToIconListContainingIconAnimate(icon, false);
        runUntilIdle();
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        return icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    }
    void tap(const std::shared_ptr<HTIconView>& view)
    {
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        PWTouchInjector panel;
        const FNPoint point{view->window()->frame().minX() + inWindow.x, view->window()->frame().minY() + inWindow.y};
        panel.tapAtPoint(point);
        runUntilIdle();
    }
    void picture(const std::shared_ptr<HTIconView>& view, const std::string& name)
    {
        ASSERT_TRUE(view);
        EXPECT_TRUE(HTRenderViewToTestImage(view, name, 2));
    }
};

} // namespace

// A scripted download appears on the home screen, shows its progress, pauses on a tap and resumes
// on the next, installs, turns into the application's icon marked new, and launches on a tap.
TEST_F(HTDownloadShellTest, ADownloadAppearsPausesInstallsAndLaunches)
{
    const std::string identifier = "com.example.fetched";
    ASSERT_TRUE(HTApplicationPlaceholderController::sharedInstanceIfExists());
    download(identifier, "Fetched", SHApplicationPlaceholderInstallTypeStoreNew);
    runUntilIdle();
    auto model = icons->model();
    auto downloading = model->downloadingIconForBundleIdentifier(identifier);
    ASSERT_TRUE(downloading);
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(downloading));
    EXPECT_EQ(downloading->displayName(), "Waiting\u2026");
    EXPECT_FALSE(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));

    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(downloading->displayName(), "Loading\u2026");
    EXPECT_FLOAT_EQ(downloading->progressPercent(), 0.25f);
    auto view = viewOf(downloading);
    picture(view, "download-loading");

    tap(view);
    EXPECT_EQ(downloading->displayName(), "Paused");
    EXPECT_TRUE(downloading->progressIsPaused());
    advance(5.0);
    runUntilIdle();
    EXPECT_FLOAT_EQ(downloading->progressPercent(), 0.25f);
    picture(viewOf(downloading), "download-paused");

    tap(viewOf(downloading));
    advance(3.0);
    runUntilIdle();
    EXPECT_EQ(downloading->displayName(), "Installing\u2026");
    picture(viewOf(downloading), "download-installing");

    settle();
    EXPECT_FALSE(model->downloadingIconForBundleIdentifier(identifier));
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->_isNewlyInstalled());
    EXPECT_FALSE(HTApplicationPlaceholderController::sharedInstance()->placeholderForDisplayID(identifier));
    auto applicationIcon = model->applicationIconForBundleIdentifier(identifier);
    ASSERT_TRUE(applicationIcon);
    EXPECT_TRUE(icons->rootFolder()->indexPathForIcon(applicationIcon));
    EXPECT_TRUE(applicationIcon->isRecentlyUpdated());
    picture(viewOf(applicationIcon), "download-installed");

    tap(viewOf(applicationIcon));
    runTransitions();
    EXPECT_TRUE(application->isRunning());
    EXPECT_FALSE(application->_isNewlyInstalled()) << "the marker goes when the process launches";
}

// Every step of an install and of a cancelled download goes to the installation log under its
// log: installs under 1, a removal that installs nothing under 2.
TEST_F(HTDownloadShellTest, TheInstallationLogHoldsEachStep)
{
    struct Expected {
        int log;
        const char* description;
    };
    const auto logged = [](const std::string& identifier) {
        std::vector<std::pair<int, std::string>> steps;
        for (const auto& step : SHAppLibraryLogger::sharedInstance()->stepsForBundleID(identifier)) {
            EXPECT_TRUE(step.success) << step.description;
            steps.emplace_back(step.log, step.description);
        }
        return steps;
    };
    const auto holds = [&](const std::string& identifier, std::initializer_list<Expected> expected) {
        const auto steps = logged(identifier);
        for (const auto& e : expected)
            EXPECT_NE(std::find(steps.begin(), steps.end(), std::pair<int, std::string>{e.log, e.description}), steps.end())
                << identifier << ": " << e.description;
    };
    download("com.example.fetched", "Fetched", SHApplicationPlaceholderInstallTypeStoreNew);
    advance(6);
    settle();
    ASSERT_TRUE(icons->model()->applicationIconForBundleIdentifier("com.example.fetched"));
    holds("com.example.fetched", {{1, "Processing placeholder to add."},
                                  {1, "Added placeholder to icon list."},
                                  {1, "Proessing placeholder to remove."},
                                  {1, "Added HTApplication."},
                                  {1, "Replacing downloading icon with application icon."}});

    auto cancelled = download("com.example.dropped", "Dropped", SHApplicationPlaceholderInstallTypeStoreNew, 8);
    runUntilIdle();
    cancelled->cancel();
    settle();
    EXPECT_FALSE(icons->model()->downloadingIconForBundleIdentifier("com.example.dropped"));
    holds("com.example.dropped", {{1, "Processing placeholder to add."},
                                  {2, "Proessing placeholder to remove."},
                                  {2, "Removing downloading icon because it was cancelled or no application exists."}});
}

// A profile whose maximum rating is below a running application's ends it and keeps it from
// launching again; an update the user had before is marked recently updated, not new.
TEST_F(HTDownloadShellTest, RestrictedByRatingTheRunningApplicationIsKilled)
{
    const std::string identifier = "com.example.rated";
    FNValue info = downloadedBundleInfo(identifier, "Rated");
    info.set("HTRatingRank", 600);
    SHApplicationLibrary::sharedInstance()->installApplicationBundle("Rated", info);
    settle();
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    ASSERT_TRUE(application);
    auto icon = icons->model()->applicationIconForBundleIdentifier(identifier);
    tap(viewOf(icon));
    runTransitions();
    ASSERT_TRUE(application->isRunning());

    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(600), MNFeatureMaximumAppsRating);
    runTransitions();
    EXPECT_TRUE(application->isRunning()) << "a rating equal to the maximum is allowed";
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(500), MNFeatureMaximumAppsRating);
    runTransitions();
    EXPECT_TRUE(log_.contains("Killing com.example.rated because it has been disabled"));
    EXPECT_FALSE(application->isRunning());
    EXPECT_FALSE(icons->model()->isIconVisible(icon));

    // The update of an application the user had: recently updated once it is installed.
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(), MNFeatureMaximumAppsRating);
    SHApplicationLibrary::sharedInstance()->beginDownload(
        {identifier, "Rated", SHApplicationPlaceholderInstallTypeStore, "Rated", downloadedBundleInfo(identifier, "Rated", "2.0"), 2, 1.0});
    runUntilIdle();
    advance(3.0);
    settle();
    auto updated = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    ASSERT_TRUE(updated);
    EXPECT_TRUE(updated->_isRecentlyUpdated());
    EXPECT_FALSE(updated->_isNewlyInstalled());
    EXPECT_FALSE(icons->model()->downloadingIconForBundleIdentifier(identifier));
}

// The seconds the launch watchdog adds: 20 for the setup application, 0 for any other, and 10
// more for either while a download placeholder exists.
TEST_F(HTDownloadShellTest, WatchdogExtensionForSetupAndWhileDownloading)
{
    auto applications = HTApplicationController::sharedInstance();
    auto setup = applications->setupApplication();
    ASSERT_NE(setup, nullptr);
    auto puzzler = applications->applicationWithBundleIdentifier("com.example.puzzler");
    ASSERT_NE(puzzler, nullptr);
    EXPECT_DOUBLE_EQ(setup->watchdogExtension(), 20);
    EXPECT_DOUBLE_EQ(puzzler->watchdogExtension(), 0);
    download("com.example.fetched", "Fetched", SHApplicationPlaceholderInstallTypeStoreNew);
    runUntilIdle();
    ASSERT_TRUE(HTApplicationPlaceholderController::sharedInstance()->placeholderForDisplayID("com.example.fetched"));
    EXPECT_DOUBLE_EQ(setup->watchdogExtension(), 30);
    EXPECT_DOUBLE_EQ(puzzler->watchdogExtension(), 10);
}

// The scene server's launch watchdog waits those seconds more: while a download runs, a launch
// that hangs is still launching past the plain 20 s and is ended by 30 s.
TEST_F(HTDownloadShellTest, TheLaunchWatchdogWaitsTheExtensionMore)
{
    auto processes = SHProcessManager::sharedInstance();
    processes->setLaunchBehaviorForBundleIdentifier("com.example.puzzler", SHSimulatedLaunchBehavior::Hang);
    download("com.example.fetched", "Fetched", SHApplicationPlaceholderInstallTypeStoreNew, 100);
    runUntilIdle();
    auto puzzler = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.example.puzzler");
    ASSERT_NE(puzzler, nullptr);
    ASSERT_DOUBLE_EQ(puzzler->watchdogExtension(), 10);
    auto opened = HTRequestingProcess::daemon("com.example.opener").openApplication("com.example.puzzler");
    runUntilIdle();
    ASSERT_FALSE(processes->applicationProcessesForBundleIdentifier("com.example.puzzler").empty());
    advance(SHProcessManager::kLaunchWatchdogTimeout + 5);
    runUntilIdle();
    EXPECT_FALSE(processes->applicationProcessesForBundleIdentifier("com.example.puzzler").empty())
        << "the watchdog waits the extension too";
    advance(6);
    runTransitions();
    EXPECT_TRUE(processes->applicationProcessesForBundleIdentifier("com.example.puzzler").empty());
    EXPECT_FALSE(puzzler->isRunning());
    EXPECT_EQ(*opened, std::optional<int>(1));
}

// Preparing for the uninstall marks the application, stops its wake timer and tells its icons
// to stop using it; the alerts standing in for it are kept for the car display (type 2) only.
TEST_F(HTDownloadShellTest, UninstallPreparationAndAlertImpersonators)
{
    auto puzzler = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.example.puzzler");
    ASSERT_NE(puzzler, nullptr);
    auto alert = std::make_shared<HTAlert>();
    for (int ignored : {0, 3})
        puzzler->_setAlertImpersonatorForWorkspaceType(alert, ignored);
    EXPECT_FALSE(puzzler->_hasAnyAlertImpersonator());
    puzzler->_setAlertImpersonatorForWorkspaceType(alert, 2);
    EXPECT_EQ(puzzler->_alertImpersonatorForWorkspaceType(2), alert);
    EXPECT_THROW(puzzler->_setAlertImpersonatorForWorkspaceType(alert, 1), FNInternalInconsistencyException);
    puzzler->_removeAlertImpersonator(alert);
    EXPECT_FALSE(puzzler->_hasAnyAlertImpersonator());

    puzzler->setApplicationNextWakeDate(FNDate::now().dateByAddingTimeInterval(600));
    ASSERT_TRUE(puzzler->hasApplicationWakeTimer());
    int invalidations = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLeafIconDataSourceDidInvalidateNotification, puzzler, nullptr, [&invalidations](const auto&) { ++invalidations; });
    puzzler->prepareForUninstallation();
    EXPECT_TRUE(puzzler->isUninstalled());
    EXPECT_FALSE(puzzler->hasApplicationWakeTimer());
    EXPECT_EQ(invalidations, 1);
    // No wake timer comes back for an application on its way out.
    puzzler->setApplicationNextWakeDate(FNDate::now().dateByAddingTimeInterval(600));
    EXPECT_FALSE(puzzler->hasApplicationWakeTimer());
}

// The delete question for a downloading icon stays while the user edits and may still cancel
// the download; once editing ends, the icon's next change takes the question away unanswered.
TEST_F(HTDownloadShellTest, DeleteQuestionForADownloadGoesWhenItCanNoLongerBeAnswered)
{
    const std::string identifier = "com.example.fetched";
    download(identifier, "Fetched", SHApplicationPlaceholderInstallTypeStoreNew, 40);
    runUntilIdle();
    auto downloading = icons->model()->downloadingIconForBundleIdentifier(identifier);
    ASSERT_TRUE(downloading);
    icons->setIsEditing(true);
    runUntilIdle();
    auto view = viewOf(downloading);
    ASSERT_TRUE(view);
    icons->iconCloseBoxTapped(*view);
    runUntilIdle();
    auto alerts = HTAlertItemsController::sharedInstance();
    auto questions = [&] { return alerts->alertItemsOfClass<HTDeleteIconAlertItem>().size(); };
    ASSERT_EQ(questions(), 1u);
    // A wireless sync that ends makes every downloading icon reload its accessories.
    auto syncOnce = [this] {
        SYSyncService::sharedInstance()->setApplicationSyncing(true);
        runUntilIdle();
        SYSyncService::sharedInstance()->setApplicationSyncing(false);
        runUntilIdle();
    };
    syncOnce();
    EXPECT_EQ(questions(), 1u) << "still editing, the download can still be cancelled";

    icons->setIsEditing(false);
    runUntilIdle();
    ASSERT_EQ(questions(), 1u);
    syncOnce();
    EXPECT_EQ(questions(), 0u);
    EXPECT_TRUE(icons->model()->downloadingIconForBundleIdentifier(identifier)) << "nothing was deleted";
}

// The volume display per category: none disabled shows all; all disabled shows none, and
// enabling any one then shows every category again; a category disabled alone hides only itself.
TEST(HTApplicationVolumeHUDTest, CategorySetTable)
{
    auto app = std::make_shared<HTApplication>("com.example.volume", "");
    struct Step {
        bool enabled;
        const char* category;
        bool audioShows;
        bool ringerShows;
    };
    const Step steps[] = {
        {true, "Audio", true, true},  {false, "", false, false}, {true, "Ringer", true, true},
        {false, "Audio", false, true}, {true, "Ringer", false, true}, {true, "Audio", true, true},
    };
    EXPECT_TRUE(app->showSystemVolumeHUDForCategory("Audio"));
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.enabled ? "enable " : "disable ") + step.category);
        app->setSystemVolumeHUDEnabledForCategory(step.enabled, step.category);
        EXPECT_EQ(app->showSystemVolumeHUDForCategory("Audio"), step.audioShows);
        EXPECT_EQ(app->showSystemVolumeHUDForCategory("Ringer"), step.ringerShows);
    }
}
