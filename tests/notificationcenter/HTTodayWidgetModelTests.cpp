#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNExtension.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetController.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTWidgetHandlingNCTableViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "notificationui/NZDataSourceManager.h"
#include "notificationui/NZWidgetController.h"
#include "postwall/POSectionIcon.h"
#include "toolkit/PWImage.h"
#include "power/BYBatteryDeviceController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "support/HTRequestingProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestNotificationCenter.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWLYPackageView.h"
#include "workspace/HTOpenRequestOptions.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kHTTodayWidgetTestSource = "com.example.widgets";
// A widget of the demo devices' news reader, and one of an application the device lacks.
constexpr const char* kHTTodayWidgetTestNews = "com.example.newsreader.headlines";
constexpr const char* kHTTodayWidgetTestWeather = "com.example.weather.forecast";
constexpr const char* kHTTodayWidgetTestBattery = "com.varnel.Chargewell.BatteryWidget";

// A card the widget's extension draws: a tinted bar over a white ground with a line of text.
FNData htTodayWidgetTestCard(const std::string& line)
{
    FNValue::Array sublayers{
        FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 20})}, {"background", FNValue::array({0.2, 0.5, 0.9, 1})}}),
        FNValue::dictionary({{"frame", FNValue::array({12, 32, 280, 24})},
                             {"text", line},
                             {"fontSize", 17},
                             {"textColor", FNValue::array({0.1, 0.1, 0.1, 1})}}),
    };
    return _PWLYPackageView::archiveDataWithLayerTree(FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 90})},
                                                                            {"background", FNValue::array({1, 1, 1, 1})},
                                                                            {"sublayers", FNValue(sublayers)}}))
        .value();
}

// Observes the new-widgets counts the model posts.
struct HTTodayWidgetCounts {
    HTTodayWidgetCounts()
    {
        observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr, nullptr, [this](const auto& notification) {
                counts.push_back(notification->userInfo()[HTNotificationCenterNewWidgetsCountKey].integerValue(-1));
            });
    }
    std::vector<std::int64_t> counts;
    std::shared_ptr<FNNotificationObservation> observation;
};

// A booted device whose installed widget extensions are published as their registry would: a
// widget data source of the device's data-source manager carrying one datum per extension.
class HTTodayWidgetModelTest : public HTShellTestCase {
protected:
    explicit HTTodayWidgetModelTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        // Only the widgets a test publishes: the demo applications' own extensions are taken out.
        for (const char* application : {"Calendar", "Daywise", "Headlines"})
            FNFileManager::defaultManager()->removeItemAtPath(std::string("/Applications/") + application + ".app/PlugIns");
        boot();
        // The news application carries the test's news widget (read from its bundle when asked
        // which application holds it; the test publishes the widget itself).
        writePlist("/Applications/Headlines.app/PlugIns/HeadlinesWidget.appex/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", kHTTodayWidgetTestNews},
                                        {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.widget-extension"}})}}));
        manager_ = NZDataSourceManager::sharedManager();
        source_ = std::make_shared<NZWidgetDataSource>(kHTTodayWidgetTestSource);
        manager_->registerWidgetDataSource(source_);
        runUntilIdle();
    }
    // Installs the extension (opted in or not, named or not) and publishes its widget.
    std::shared_ptr<FNExtension> install(const std::string& identifier, bool optedIn, const std::optional<std::string>& name = std::nullopt,
                                         FNExtensionScript script = {})
    {
        script.heightOnConnect = 90;
        script.layerArchive = htTodayWidgetTestCard("News from " + identifier);
        FNValue info = FNValue::dictionary();
        if (name)
            info.set("FCBundleDisplayName", *name);
        auto extension = std::make_shared<FNExtension>(identifier, script, info);
        if (optedIn) {
            EXPECT_TRUE(extension->attemptOptIn(nullptr));
        }
        extensions_[identifier] = extension;
        EXPECT_TRUE(manager_->publishWidgetDatum(kHTTodayWidgetTestSource, std::make_shared<NZWidgetDatum>(identifier, extension)));
        runUntilIdle();
        return extension;
    }
    static std::shared_ptr<HTNotificationCenterLayoutViewController> layout()
    {
        return HTNotificationCenterController::sharedInstance()->viewController()->layoutViewController();
    }
    // Runs the clock a frame at a time while the sheet moves.
    void settle()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        for (int frame = 0; frame < 600 && centre->isTransitioning(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        advance(0.1);
        runUntilIdle();
    }
    // The centre's layout controller, made as the first pull-down makes it.
    std::shared_ptr<HTNotificationCenterLayoutViewController> presentAndDismiss()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(false);
        settle();
        centre->dismissAnimated(false);
        settle();
        EXPECT_FALSE(centre->isVisible());
        return layout();
    }
    // The edit screen over the model, as the Edit button builds it.
    std::shared_ptr<HTTodayViewSettingsViewController> editScreen(const std::shared_ptr<HTNotificationCenterLayoutViewController>& model)
    {
        std::shared_ptr<HTTodayViewSettingsViewController> made;
        HTTodayViewSettingsViewController::makeWithSettingsViewControllerDelegateCompletion(model, [&made](const auto& screen) { made = screen; });
        advance(0.2);
        runUntilIdle();
        return made;
    }
    // Publishes two widgets new to the user for each way they can come, and reads the footer.
    void expectTwoNewWidgetsCountedAsTwo()
    {
        struct Case {
            bool optedIn;
            bool openedFirst;
        };
        for (const Case tested : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
            SCOPED_TRACE(testing::Message() << "opted in " << tested.optedIn << ", opened first " << tested.openedFirst);
            HTTodayWidgetCounts counts;
            const std::string tag = std::to_string(tested.optedIn) + std::to_string(tested.openedFirst);
            if (tested.openedFirst)
                presentAndDismiss();
            for (const std::string& identifier : {"com.example.newsreader.headlines" + tag, "com.varnel.Daywise.forecast" + tag}) {
                FNExtensionScript script;
                script.heightOnConnect = 90;
                auto extension = std::make_shared<FNExtension>(identifier, script, FNValue::dictionary());
                if (tested.optedIn) {
                    EXPECT_TRUE(extension->attemptOptIn(nullptr));
                }
                extensions_[identifier] = extension;
                EXPECT_TRUE(manager_->publishWidgetDatum(kHTTodayWidgetTestSource, std::make_shared<NZWidgetDatum>(identifier, extension)));
            }
            runUntilIdle();
            auto today = pullDownToToday();
            ASSERT_TRUE(today);
            ASSERT_FALSE(counts.counts.empty());
            EXPECT_EQ(counts.counts.back(), 2);
            ASSERT_TRUE(today->todayTableFooterView());
            EXPECT_EQ(today->todayTableFooterView()->newWidgetsButton()->text(), "2 New Widgets Available");
            HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
            settle();
            for (const auto& [identifier, extension] : extensions_)
                manager_->withdrawWidgetDatum(kHTTodayWidgetTestSource, identifier);
            extensions_.clear();
            runUntilIdle();
        }
    }
    static bool shows(const HTWidgetHandlingNCColumnViewController& column, const std::string& identifier)
    {
        const auto rows = column.ncTableViewController()->rowsInSectionWithIdentifier(identifier);
        return rows && !rows->empty();
    }
    // A finger from the interface's top edge down most of the screen, let go; then the Today
    // segment. Turned (interface orientation 3), the interface's down is leftwards on the screen.
    std::shared_ptr<HTTodayViewController> pullDownToToday(bool turned = false)
    {
        const FNSize screen = PWScreen::mainScreen()->bounds().size;
        auto at = [&](double down) {
            return turned ? FNPoint{screen.width - 2 - down, screen.height / 2} : FNPoint{screen.width / 2, 2 + down};
        };
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint(at(0));
        runUntilIdle();
        for (double down = 20; down <= (turned ? screen.width : screen.height) * 0.7; down += 30) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, at(down));
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        HTTapNotificationCenterSegment("Today");
        advance(0.5);
        runUntilIdle();
        auto today = layout()->todayViewController();
        today->view()->layoutIfNeeded();
        advance(6.0);
        runUntilIdle();
        return today;
    }

    std::shared_ptr<NZDataSourceManager> manager_;
    std::shared_ptr<NZWidgetDataSource> source_;
    std::map<std::string, std::shared_ptr<FNExtension>> extensions_;
};

class HTTodayWidgetModelTabletTest : public HTTodayWidgetModelTest {
protected:
    HTTodayWidgetModelTabletTest() : HTTodayWidgetModelTest("demo-tablet") {}
};

// A smaller tablet: two columns only when turned wide, so upright it shows one.
class HTTodayWidgetModelSmallTabletTest : public HTTodayWidgetModelTabletTest {
protected:
    void SetUp() override
    {
        std::string why;
        const auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, &why);
        ASSERT_TRUE(plist) << why;
        FNValue screen = (*plist)["Screens"][0];
        screen.set("Width", FNValue(static_cast<std::int64_t>(768)));
        screen.set("Height", FNValue(static_cast<std::int64_t>(1024)));
        FNValue changed = *plist;
        changed.set("Screens", FNValue::array({screen}));
        writePlist("/device.plist", changed);
        HTTodayWidgetModelTabletTest::SetUp();
    }
};

// An internal install with one of our internal tools installed, which offers a widget.
class HTTodayWidgetModelInternalTest : public HTTodayWidgetModelTest {
protected:
    static constexpr const char* kWidget = "com.varnel.diagnostics.widget";
    void SetUp() override
    {
        std::string why;
        const auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, &why);
        ASSERT_TRUE(plist) << why;
        FNValue answers = (*plist)["Answers"];
        answers.set("InternalBuild", true);
        FNValue changed = *plist;
        changed.set("Answers", answers);
        writePlist("/device.plist", changed);
        writePlist("/Applications/VarnelInternalDiagnostics.app/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", "com.varnel.diagnostics"},
                                        {"FCBundleDisplayName", "Diagnostics"},
                                        {"FCBundleExecutable", "Diagnostics"},
                                        {"HTApplicationType", "User"}}));
        // The application carries the widget, so the registry knows which application holds it.
        writePlist("/Applications/VarnelInternalDiagnostics.app/PlugIns/DiagnosticsWidget.appex/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", kWidget},
                                        {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.widget-extension"}})}}));
        HTTodayWidgetModelTest::SetUp();
    }
};

} // namespace

// The whole road: a widget the user opted in to is published by its extension's registry, the
// model enables it, and a finger pulling the centre down finds it on the Today page under a header
// with its name, live; an unnamed widget goes by its application's name, and one without either
// by its identifier.
TEST_F(HTTodayWidgetModelTest, PublishedWidgetShowsOnTheTodayPageWithItsName)
{
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto today = pullDownToToday();
    ASSERT_TRUE(today);
    ASSERT_TRUE(shows(*today, kHTTodayWidgetTestNews)) << "the model enabled the widget and handed it to Today";
    auto widget = today->widgetWithIdentifier(kHTTodayWidgetTestNews);
    ASSERT_TRUE(widget);
    auto connection = extensions_[kHTTodayWidgetTestNews]->currentConnection();
    EXPECT_TRUE(connection && connection->isRunning()) << "on screen the widget is connected";
    bool headerFound = false;
    for (const auto& view : today->widgetTableViewController()->tableView()->subviews())
        if (auto header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(view);
            header && !header->isHidden() && header->titleLabel()->text() == "Top Stories") {
            headerFound = true;
            // Beside it the icon of the application that carries the widget.
            ASSERT_TRUE(header->iconImageView()->image());
            auto expected = HTIconImageForSectionIcon("com.example.newsreader", nullptr, false, 5);
            ASSERT_TRUE(expected);
            EXPECT_EQ(header->iconImageView()->image()->size(), expected->size());
        }
    EXPECT_TRUE(headerFound) << "the widget's section header shows its name";
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page-widget", 2));

    auto unnamed = std::make_shared<HTWidgetRowInfo>(std::make_shared<NZWidgetDatum>(kHTTodayWidgetTestNews, std::make_shared<FNExtension>(kHTTodayWidgetTestNews)));
    EXPECT_EQ(unnamed->widgetDisplayName(), "Headlines") << "the containing application's name";
    EXPECT_TRUE(log_.contains("No display name found for identifier (com.example.newsreader.headlines)"));
    auto stranger = std::make_shared<HTWidgetRowInfo>(std::make_shared<NZWidgetDatum>(kHTTodayWidgetTestWeather, std::make_shared<FNExtension>(kHTTodayWidgetTestWeather)));
    EXPECT_EQ(stranger->widgetDisplayName(), kHTTodayWidgetTestWeather);
}

// A system widget whose extension names one icon file shows that icon, from its own bundle; a
// widget of another maker, or one naming two files, goes by its application's icon.
TEST_F(HTTodayWidgetModelTest, ASystemWidgetShowsItsOwnIcon)
{
    const auto centre = [](const std::shared_ptr<PWImage>& image) {
        EXPECT_TRUE(image && image->bitmap());
        return image && image->bitmap() ? image->bitmap()->pixelAt(image->bitmap()->pixelWidth() / 2, image->bitmap()->pixelHeight() / 2)
                                        : GXColor{};
    };
    struct Case {
        const char* application;
        const char* applicationIdentifier;
        const char* identifier;
        FNValue files;
        bool own;
    };
    const Case cases[] = {
        {"Calendar", "com.varnel.calendar", "com.varnel.calendar.glance", FNValue::array({"Glance"}), true},
        {"Calendar", "com.varnel.calendar", "com.varnel.calendar.glance", FNValue::array({"Glance", "Other"}), false},
        {"Calendar", "com.varnel.calendar", "com.varnel.calendar.glance", FNValue(), false},
        {"Headlines", "com.example.newsreader", "com.example.newsreader.glance", FNValue::array({"Glance"}), false},
    };
    auto red = std::make_shared<GXImage>(120, 120, 2);
    GXContext(red, GXContext::InPlace{}).fill({1, 0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + (c.own ? " own" : " application's"));
        const std::string bundle = std::string("/Applications/") + c.application + ".app/PlugIns/Glance.appex";
        FNValue info = FNValue::dictionary({{"FCBundleIdentifier", c.identifier},
                                            {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.widget-extension"}})}});
        if (!c.files.isNull())
            info.set("FCBundleIconFiles", c.files);
        writePlist(bundle + "/Info.plist", info);
        ASSERT_TRUE(red->writePNGToFile(bundle + "/Glance@2x.png"));
        auto row = std::make_shared<HTWidgetRowInfo>(
            std::make_shared<NZWidgetDatum>(c.identifier, std::make_shared<FNExtension>(c.identifier, FNExtensionScript{}, info)));
        row->widget();
        const GXColor shown = centre(row->icon());
        if (c.own) {
            EXPECT_GT(shown.red, 0.9);
            EXPECT_LT(shown.green, 0.1);
            EXPECT_GT(centre(row->settingsIcon()).red, 0.9);
        } else {
            EXPECT_EQ(shown, centre(HTIconImageForSectionIcon(c.applicationIdentifier, nullptr, false, 5)));
        }
    }
}

// Two widgets new to the user are two on the Today page's footer, whether the user opted in to
// them or not, and whether the centre had been opened before they came or not.
TEST_F(HTTodayWidgetModelTest, TwoNewWidgetsAreCountedAsTwo)
{
    expectTwoNewWidgetsCountedAsTwo();
}

TEST_F(HTTodayWidgetModelTabletTest, TwoNewWidgetsAreCountedAsTwo)
{
    expectTwoNewWidgetsCountedAsTwo();
}

// A widget the user never opted in to waits as a disabled, new item of the edit screen and counts
// as new; enabling it there opts its extension in and brings it to the page, disabling opts out
// and takes it away, and a registry that refuses the opt-in leaves it as it was, with a log line.
TEST_F(HTTodayWidgetModelTest, EditScreenEnablingOptsTheExtensionIn)
{
    auto model = presentAndDismiss();
    HTTodayWidgetCounts counts;
    auto extension = install(kHTTodayWidgetTestWeather, false, "Forecast");
    waitFor([&] { return !counts.counts.empty(); });
    EXPECT_EQ(counts.counts.back(), 1) << "a published widget not known yet is new";
    auto today = model->todayViewController();
    EXPECT_FALSE(shows(*today, kHTTodayWidgetTestWeather));
    auto screen = editScreen(model);
    ASSERT_TRUE(screen);
    auto disabled = screen->disabledItems();
    auto item = std::find_if(disabled.begin(), disabled.end(), [](const auto& entry) { return entry->identifier() == kHTTodayWidgetTestWeather; });
    ASSERT_NE(item, disabled.end());
    EXPECT_EQ((*item)->settingsDisplayName(), "Forecast");
    EXPECT_TRUE(model->todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(*screen, kHTTodayWidgetTestWeather));

    FNExtensionScript refusing = extension->script();
    refusing.optInError = FNError{"Registry", 4, "the registry is read-only"};
    extension->setScript(refusing);
    EXPECT_FALSE(model->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*screen, true, {*item}));
    EXPECT_TRUE(log_.contains("Encountered error attempting to opt in extension with ID 'com.example.weather.forecast': the registry is read-only"));
    EXPECT_FALSE(extension->optedIn());

    extension->setScript(FNExtensionScript{});
    EXPECT_TRUE(model->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*screen, true, {*item}));
    EXPECT_TRUE(extension->optedIn());
    EXPECT_FALSE(model->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*screen, true, {*item})) << "already opted in";
    model->todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(*screen, {*item}, kHTTodayViewArchiveTodayGroupKey);
    runUntilIdle();
    EXPECT_TRUE(shows(*today, kHTTodayWidgetTestWeather)) << "Done's reorder brings the enabled widget in";
    model->todayViewSettingsViewControllerAcknowledgeInterfaceItems(*screen, {*item});
    EXPECT_FALSE(model->todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(*screen, kHTTodayWidgetTestWeather));

    EXPECT_TRUE(model->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*screen, false, {*item}));
    EXPECT_FALSE(extension->optedIn());
    EXPECT_TRUE(manager_->withdrawWidgetDatum(kHTTodayWidgetTestSource, kHTTodayWidgetTestWeather));
    runUntilIdle();
    const auto left = model->disabledInterfaceItemsForTodayViewSettingsViewController(*screen);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const auto& entry) { return entry->identifier() == kHTTodayWidgetTestWeather; }))
        << "a withdrawn widget leaves the edit screen";
}

// The edit screen is presented over the centre it edits and refers back to it only weakly: an
// edit screen left up (as at a restart) must not keep the whole centre alive in a cycle.
TEST_F(HTTodayWidgetModelTest, AnEditScreenDoesNotOwnTheCentreItEdits)
{
    auto model = presentAndDismiss();
    const long owners = model.use_count();
    auto screen = editScreen(model);
    ASSERT_TRUE(screen);
    EXPECT_EQ(model.use_count(), owners);
    EXPECT_EQ(screen->settingsViewControllerDelegate(), model);
}

// A widget withdrawn while the centre's dismissal has its disconnection pending is let go at
// once, its extension's connection ended with it: what the widget waits with refers back to it
// only weakly, so nothing keeps it (nor its remote view and snapshots) alive.
TEST_F(HTTodayWidgetModelTest, WithdrawnWidgetWithAPendingDisconnectionIsLetGo)
{
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto today = pullDownToToday();
    auto host = std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(today->widgetWithIdentifier(kHTTodayWidgetTestNews));
    ASSERT_TRUE(host);
    auto connection = extensions_[kHTTodayWidgetTestNews]->currentConnection();
    ASSERT_TRUE(connection && connection->isRunning());
    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
    settle();
    ASSERT_TRUE(host->hasPendingDisconnection()) << "the dismissal's disconnection waits to coalesce";
    std::weak_ptr<_HTWidgetViewControllerOutOfProcess> weakHost = host;
    host = nullptr;
    today = nullptr;
    ASSERT_TRUE(manager_->withdrawWidgetDatum(kHTTodayWidgetTestSource, kHTTodayWidgetTestNews));
    runUntilIdle();
    EXPECT_TRUE(weakHost.expired()) << "nothing the widget waits with keeps it";
    EXPECT_FALSE(connection->isRunning());
}

// Debug enabling of a widget not delivered yet enables it once it comes; one delivered is enabled
// and handed to its column at once.
TEST_F(HTTodayWidgetModelTest, DebugEnablingWaitsForTheWidget)
{
    auto model = presentAndDismiss();
    auto today = model->todayViewController();
    model->widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(*today, {kHTTodayWidgetTestWeather, kHTTodayWidgetTestNews});
    install(kHTTodayWidgetTestWeather, false);
    EXPECT_TRUE(extensions_[kHTTodayWidgetTestWeather]->optedIn());
    EXPECT_TRUE(today->widgetWithIdentifier(kHTTodayWidgetTestWeather)) << "handed to the Today column";
}

// On a large tablet turned wide, a widget the Today group does not list goes to the Widgets
// column, one it lists to Today; the battery widget waits for an accessory, then is stored to
// show, placed after the traffic conditions and told it has content as accessories come and go.
TEST_F(HTTodayWidgetModelTabletTest, WidgetsFindTheirColumnsAndTheBatteryWidgetWaitsForAnAccessory)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    auto model = presentAndDismiss();
    ASSERT_TRUE(model->widgetsViewController());
    install(kHTTodayWidgetTestWeather, true, "Forecast");
    install(kHTTodayViewArchiveCalendarWidgetIdentifier, true, "Calendar");
    EXPECT_TRUE(model->widgetsViewController()->widgetWithIdentifier(kHTTodayWidgetTestWeather));
    EXPECT_TRUE(model->todayViewController()->widgetWithIdentifier(kHTTodayViewArchiveCalendarWidgetIdentifier))
        << "the tablet's Today group lists the calendar";
    // Pulled down: the calendar beside the date, the forecast on the Widgets page, each under its name.
    pullDownToToday(true);
    EXPECT_EQ(HTNotificationCenterController::sharedInstance()->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_TRUE(HTTapNotificationCenterSegment("Widgets"));
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(model->modeViewController()->selectedViewController(), model->widgetsViewController());
    EXPECT_TRUE(shows(*model->widgetsViewController(), kHTTodayWidgetTestWeather));
    EXPECT_TRUE(HTRenderScreenToTestImage("today-widgets-tablet-wide", 1));
    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
    settle();

    auto defaults = HTDefaults::localDefaults()->notificationCenterDefaults();
    install(kHTTodayWidgetTestBattery, false, "Batteries");
    EXPECT_FALSE(defaults->publishBatteryWidgetExists());
    EXPECT_FALSE(extensions_[kHTTodayWidgetTestBattery]->optedIn()) << "no accessory: not published";
    BYBatteryDevice::Readings pencil;
    pencil.internal = false;
    pencil.name = "Stylus";
    pencil.percentCharge = 60;
    BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(pencil);
    runUntilIdle();
    EXPECT_TRUE(defaults->publishBatteryWidgetExists());
    EXPECT_TRUE(defaults->publishBatteryWidget());
    EXPECT_TRUE(extensions_[kHTTodayWidgetTestBattery]->optedIn());
    const auto order = HTTodayViewArchiveGroup(model->archive(), kHTTodayViewArchiveWidgetGroupKey);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), kHTTodayWidgetTestBattery) << "no traffic or Today section in the Widgets group: first";
    auto battery = model->widgetsViewController()->widgetWithIdentifier(kHTTodayWidgetTestBattery);
    ASSERT_TRUE(battery);

    pencil.connected = false;
    BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(pencil);
    runUntilIdle();
    EXPECT_FALSE(battery->hasContent()) << "the accessory went: no content";
}

// One column on a tablet that manages two: the edit screen's reorders are held until both groups
// reported, then one merged order reaches the Today column with Tomorrow last.
TEST_F(HTTodayWidgetModelSmallTabletTest, OneColumnReorderIsHeldUntilBothGroupsReport)
{
    auto model = presentAndDismiss();
    auto today = model->todayViewController();
    install(kHTTodayWidgetTestWeather, true, "Forecast");
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    ASSERT_TRUE(shows(*today, kHTTodayWidgetTestWeather));
    auto screen = editScreen(model);
    ASSERT_TRUE(screen);
    const auto sections = today->ncTableViewController()->orderedSections();
    auto section = [&](const std::string& identifier) -> std::shared_ptr<HTInterfaceItemInfo> {
        for (const auto& held : sections)
            if (held->identifier() == identifier)
                return held;
        return nullptr;
    };
    const auto before = today->topLevelInterfaceItemIdentifierOrder();
    model->todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(*screen, {}, kHTTodayViewArchiveTodayGroupKey);
    EXPECT_EQ(today->topLevelInterfaceItemIdentifierOrder(), before) << "held";
    model->todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(
        *screen, {section(kHTTodayWidgetTestNews), section(kHTTodayWidgetTestWeather)}, kHTTodayViewArchiveWidgetGroupKey);
    const std::vector<std::string> merged{kHTTodayWidgetTestNews, kHTTodayWidgetTestWeather};
    EXPECT_EQ(today->topLevelInterfaceItemIdentifierOrder(), merged);
    std::vector<std::string> shown;
    for (const auto& held : today->ncTableViewController()->orderedSections())
        shown.push_back(held->identifier());
    EXPECT_EQ(shown, merged);
}

// The widget controller service: a widget's own application may say the widget has no content,
// which takes it off the page and drops its snapshot, and hears the acknowledgement; a stranger
// without the entitlement changes nothing and hears nothing.
TEST_F(HTTodayWidgetModelTest, WidgetApplicationSetsHasContentAndAStrangerIsRefused)
{
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto today = model->todayViewController();
    ASSERT_TRUE(shows(*today, kHTTodayWidgetTestNews));
    auto processes = SHProcessManager::sharedInstance();

    auto strangerProcess = processes->startDaemonProcessForBundleIdentifier("com.example.stranger");
    auto stranger = std::make_shared<NZWidgetController>(strangerProcess->auditToken());
    stranger->setHasContentForWidgetWithBundleIdentifier(false, kHTTodayWidgetTestNews);
    runUntilIdle();
    EXPECT_TRUE(shows(*today, kHTTodayWidgetTestNews));
    EXPECT_EQ(stranger->acknowledgedRequestCount(), 0);

    auto owner = std::make_shared<NZWidgetController>(processes->startDaemonProcessForBundleIdentifier("com.example.newsreader")->auditToken());
    owner->setHasContentForWidgetWithBundleIdentifier(false, kHTTodayWidgetTestNews);
    runUntilIdle();
    waitFor([&] { return owner->acknowledgedRequestCount() == 1; });
    EXPECT_FALSE(today->widgetWithIdentifier(kHTTodayWidgetTestNews)->hasContent());
    EXPECT_FALSE(shows(*today, kHTTodayWidgetTestNews)) << "no content: the section goes, the widget stays known";
    owner->setHasContentForWidgetWithBundleIdentifier(true, "com.example.weather.other");
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(owner->acknowledgedRequestCount(), 1) << "another application's widget: refused";

}

// Widgets connect only while the centre shows a page that allows it: not while hidden, not while
// the edit screen is up. The first widget connection of the hidden centre (a refresh the usage
// prediction asks for) lays the sheet out once, 2 s later, and never again.
TEST_F(HTTodayWidgetModelTest, WidgetsConnectWhileTheCentreShowsAndHiddenConnectionsAreGatheredOnce)
{
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto centre = HTNotificationCenterController::sharedInstance();
    EXPECT_FALSE(centre->shouldRequestWidgetRemoteViewControllers()) << "hidden";
    centre->_handleWidgetLaunchRecommendationCompletion({kHTTodayWidgetTestNews}, nullptr);
    for (int step = 0; step < 10; ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_FALSE(extensions_[kHTTodayWidgetTestNews]->connections().empty()) << "the refresh connected the widget";
    EXPECT_FALSE(centre->didCoalesceWidgetsConnections());
    advance(2.5);
    runUntilIdle();
    EXPECT_TRUE(centre->didCoalesceWidgetsConnections());

    auto today = pullDownToToday();
    EXPECT_TRUE(centre->shouldRequestWidgetRemoteViewControllers());
    auto screen = editScreen(model);
    ASSERT_TRUE(screen);
    model->todayViewSettingsViewControllerWillPresent(*screen);
    EXPECT_FALSE(centre->shouldRequestWidgetRemoteViewControllers()) << "the edit screen shows";
    model->todayViewSettingsViewControllerWillDismiss(*screen);
    EXPECT_TRUE(centre->shouldRequestWidgetRemoteViewControllers());
}

// A widget's link opens its application through the workspace; the workspace's request to launch
// a widget for debugging presents the centre with the widget on its page, and one for a widget the
// centre lacks answers no and presents nothing.
TEST_F(HTTodayWidgetModelTest, WidgetLinksOpenTheirApplicationAndDebugLaunchesPresentTheWidget)
{
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto centre = HTNotificationCenterController::sharedInstance();
    std::optional<bool> unknown;
    centre->launchExtensionWithBundleIDOptionsCompletion("com.example.nothing", FNValue(), [&](bool shown) { unknown = shown; });
    // Enabling a widget that never arrives gives up after 10 s.
    advance(10.5);
    runUntilIdle();
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(*unknown);
    EXPECT_FALSE(centre->isVisible());

    std::optional<bool> shown;
    centre->launchExtensionWithBundleIDOptionsCompletion(kHTTodayWidgetTestNews, FNValue(), [&](bool able) { shown = able; });
    for (int step = 0; step < 60 && !shown; ++step) {
        advance(0.1);
        runUntilIdle();
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(*shown);
    EXPECT_EQ(centre->presentedState(), HTNotificationCenterController::Presented);

    auto widget = model->todayViewController()->widgetWithIdentifier(kHTTodayWidgetTestNews);
    ASSERT_TRUE(widget);
    widget->_requestLaunchOfURL("headlines://story/12");
    runTransitions();
    EXPECT_FALSE(SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.example.newsreader").empty())
        << "the link opened the widget's application";
}

// A debugger asks the system service to open the widget's extension of the widget extension
// point: the workspace hands it to the centre, which presents with the widget on its page. Without
// the entitlement nothing is presented.
TEST_F(HTTodayWidgetModelTest, DebuggerOpeningAWidgetExtensionPresentsTheCentre)
{
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestNews, true, "Top Stories");
    auto centre = HTNotificationCenterController::sharedInstance();
    const FNValue options = FNValue::dictionary(
        {{SHSOpenApplicationOptionKeyDebuggingOptions,
          FNValue::dictionary({{SHSDebugOptionKeyExtensionBundleID, kHTTodayWidgetTestNews},
                               {SHSDebugOptionKeyExtensionPointID, HTWidgetExtensionPointIdentifier}})}});

    auto stranger = HTRequestingProcess::daemon("com.example.stranger");
    auto refused = stranger.openApplication(std::nullopt, options);
    settle();
    EXPECT_FALSE(centre->isVisible());
    ASSERT_TRUE(refused->has_value());
    EXPECT_NE(**refused, 0);

    auto debugger = HTRequestingProcess::daemon("com.example.debugger", FNValue::dictionary({{kHTDebugApplicationsEntitlement, true}}));
    auto result = debugger.openApplication(std::nullopt, options);
    for (int step = 0; step < 60 && centre->presentedState() != HTNotificationCenterController::Presented; ++step) {
        advance(0.1);
        runUntilIdle();
    }
    EXPECT_EQ(centre->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_TRUE(model->todayViewController()->widgetWithIdentifier(kHTTodayWidgetTestNews));
}

// On the phone the battery widget, once an accessory comes, goes into the Today group right after
// the Today summary and shows on the Today page.
TEST_F(HTTodayWidgetModelTest, BatteryWidgetFollowsTheTodaySummary)
{
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestBattery, false, "Batteries");
    BYBatteryDevice::Readings case_;
    case_.internal = false;
    case_.name = "Case";
    BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(case_);
    runUntilIdle();
    const auto order = HTTodayViewArchiveGroup(model->archive(), kHTTodayViewArchiveTodayGroupKey);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], HTSNotificationCenterTodaySectionIdentifier);
    EXPECT_EQ(order[1], kHTTodayWidgetTestBattery);
    EXPECT_TRUE(model->todayViewController()->widgetWithIdentifier(kHTTodayWidgetTestBattery));
}

// A user who once turned the battery widget off (the flag stored as no) never has it published by
// an accessory.
TEST_F(HTTodayWidgetModelTest, BatteryWidgetTurnedOffStaysOff)
{
    auto defaults = HTDefaults::localDefaults()->notificationCenterDefaults();
    defaults->setPublishBatteryWidget(false);
    auto model = presentAndDismiss();
    install(kHTTodayWidgetTestBattery, false, "Batteries");
    BYBatteryDevice::Readings case_;
    case_.internal = false;
    case_.name = "Case";
    BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(case_);
    runUntilIdle();
    EXPECT_FALSE(defaults->publishBatteryWidget());
    EXPECT_FALSE(extensions_[kHTTodayWidgetTestBattery]->optedIn());
    EXPECT_FALSE(model->todayViewController()->widgetWithIdentifier(kHTTodayWidgetTestBattery));
}

// An internal widget is known from the start (never counted as new) and the edit screen leaves it
// out unless the defaults ask to show internal widgets.
TEST_F(HTTodayWidgetModelInternalTest, InternalWidgetsAreNeverNewAndHiddenFromTheEditScreen)
{
    ASSERT_TRUE(HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(kWidget));
    EXPECT_FALSE(HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(kHTTodayWidgetTestNews));
    auto model = presentAndDismiss();
    HTTodayWidgetCounts counts;
    install(kWidget, false, "Diagnostics");
    waitFor([&] { return !counts.counts.empty(); });
    EXPECT_EQ(counts.counts.back(), 0);
    EXPECT_TRUE(HTTodayViewArchiveIsKnown(model->archive(), kWidget));
    auto listed = [](const HTTodayViewSettingsViewController& screen) {
        const auto& items = screen.disabledItems();
        return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->identifier() == kWidget; });
    };
    auto screen = editScreen(model);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(listed(*screen));
    HTDefaults::localDefaults()->notificationCenterDefaults()->setShowInternalWidgets(true);
    screen = editScreen(model);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(listed(*screen));
}
