#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDocumentAccessAlertItem.h"
#include "alerts/HTTelephonyAirplaneModeAlertItem.h"
#include "alerts/HTUnsupportedURLAlertItem.h"
#include "applications/HTActivationSettings.h"
#include "callcontrol/IQCallChat.h"
#include "core/HTNotifications.h"
#include "foundation/FNFileCoordinator.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "skyvault/CDExternalDocuments.h"
#include "support/HTTestImages.h"
#include "telephony/HTCallPermissionAlertItem.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYServerConnection.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// The booted, unlocked demo phone opening URLs for the shell and other processes.
class HTOpenURLTest : public HTUnlockedShellTestCase {
protected:
    struct Opened {
        std::optional<int> result;
        std::optional<int> source;
    };
    Opened open(const std::string& url, bool publicURLsOnly, std::shared_ptr<HTActivationSettings> settings = nullptr)
    {
        auto result = std::make_shared<std::optional<int>>();
        hearth()->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            url, nullptr, std::string("com.example.sender"), publicURLsOnly, true, true, std::move(settings),
            [result](int code) { *result = code; });
        Opened opened;
        if (auto transaction = HTMainWorkspace::sharedInstance()->currentTransaction())
            if (auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(transaction->transitionRequest()))
                opened.source = request->source();
        runTransitions();
        opened.result = *result;
        return opened;
    }
    static std::shared_ptr<HTUnsupportedURLAlertItem> unsupportedAlert()
    {
        return std::dynamic_pointer_cast<HTUnsupportedURLAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    }
    static void dismissAlerts()
    {
        HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTUnsupportedURLAlertItem>();
    }
    static std::string frontmost()
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
};

// The same phone with Maps disabled by the carrier's restrictions.
class HTOpenURLRestrictedTest : public HTOpenURLTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
                   FNValue::dictionary({{"DisabledApplications", FNValue::array({"com.varnel.Maps"})}}));
        HTOpenURLTest::SetUp();
    }
};

// The phone with a cloud-documents store: Notes and Reminders open text and keep documents in the
// store (Reminders rich text too), Calculator opens text but keeps none there; the container
// "notes-docs" is Notes', the container "shared" is nobody's yet.
class HTCloudDocumentsTest : public HTOpenURLTest {
protected:
    void SetUp() override
    {
        const auto declare = [this](const std::string& folder, FNValue::Array types, bool keepsDocuments) {
            const std::string bundle = "/Applications/" + folder + ".app";
            FNValue info = FNPropertyListSerialization::propertyListWithContentsOfFile(bundle + "/Info.plist").value_or(FNValue());
            info.set("FCBundleDocumentTypes", FNValue::array({FNValue::dictionary({{"TIItemContentTypes", FNValue(std::move(types))}})}));
            writePlist(bundle + "/Info.plist", info);
            if (keepsDocuments)
                writePlist(bundle + "/Entitlements.plist",
                           FNValue::dictionary({{kCDContainerIdentifiersEntitlement, FNValue::array({"docs"})}}));
        };
        declare("Notes", {"com.varnel.plain-text"}, true);
        declare("Reminders", {"com.varnel.plain-text", "com.varnel.rich-text"}, true);
        declare("Calculator", {"com.varnel.text"}, false);
        writePlist(std::string(kCDStoreDirectory) + "/Containers.plist",
                   FNValue::dictionary({{"notes-docs", FNValue::array({"com.varnel.notes"})}, {"shared", FNValue::array({})}}));
        HTOpenURLTest::SetUp();
    }
    static std::string documentURL(const std::string& container, const std::string& name)
    {
        return "file://" + std::string(kCDStoreDirectory) + "/" + container + "/Documents/" + name;
    }
};

} // namespace

// A document of the store goes to the application that keeps it, is added to the one application
// that could keep it, or asks the user; a document outside the store, or one the store will not
// add, is refused with the unhandled-URL alert.
TEST_F(HTCloudDocumentsTest, DocumentsOpenInTheApplicationThatKeepsThem)
{
    // The URL each opening hands its application.
    std::optional<std::pair<std::string, std::string>> announced;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationURLWillOpenNotification, nullptr, nullptr, [&](const auto& notification) {
            announced = std::make_pair(notification->userInfo()[kHTNotificationKeyApplicationURL].stringValue(),
                                       notification->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue());
        });
    const struct {
        std::string url;
        std::optional<int> result;
        std::string opensIn;
        const char* alert;
        bool added;
    } cases[] = {
        {documentURL("notes-docs", "plan.txt"), 0, "com.varnel.notes", nullptr, false},
        {documentURL("shared", "list.rtf"), 0, "com.varnel.reminders", nullptr, true},
        {documentURL("shared", "plan.txt"), std::nullopt, "", "HTManyApplicationsAlertItem", false},
        {documentURL("shared", "page.html"), std::nullopt, "", "HTNoLocalApplicationAlertItem", false},
        {"file:///home/Documents/plan.txt", 1, "", "HTUnsupportedURLAlertItem", false},
        {documentURL("unlisted", "plan.txt"), 1, "", "HTUnsupportedURLAlertItem", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto additionsBefore = CDExternalDocumentsSimulation::additions().size();
        const Opened opened = open(c.url, false);
        EXPECT_EQ(opened.result, c.result);
        auto alert = HTAlertItemsController::sharedInstance()->visibleAlertItem();
        EXPECT_EQ(alert ? alert->className() : std::string(), c.alert ? c.alert : "");
        using Announced = std::optional<std::pair<std::string, std::string>>;
        const Announced expected = c.opensIn.empty() ? Announced() : Announced(std::make_pair(c.url, c.opensIn));
        EXPECT_EQ(announced, expected);
        announced.reset();
        if (!c.opensIn.empty()) {
            EXPECT_EQ(frontmost(), c.opensIn);
        }
        const auto additions = CDExternalDocumentsSimulation::additions();
        ASSERT_EQ(additions.size(), additionsBefore + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(additions.back(), (CDExternalDocumentsSimulation::Addition{c.url, c.opensIn}));
        }
        if (alert)
            HTAlertItemsController::sharedInstance()->deactivateAlertItem(alert);
        HTWorkspaceActivateHearth();
        runTransitions();
    }
}

// The one application that could keep a document but the store will not add it to: a log line, the
// unhandled-URL alert, and nothing opens.
TEST_F(HTCloudDocumentsTest, AFailedAdditionOpensNothing)
{
    CDExternalDocumentsSimulation::setError("com.varnel.reminders", "container full");
    const std::string url = documentURL("shared", "list.rtf");
    EXPECT_EQ(open(url, false).result, std::optional<int>(1));
    EXPECT_TRUE(log_.contains("Unable to add external document (error: container full)."));
    EXPECT_TRUE(unsupportedAlert());
    EXPECT_NE(frontmost(), "com.varnel.reminders");
}

// What each URL comes to: the result, the alert it shows, and the source of the activation.
TEST_F(HTOpenURLTest, OutcomeTable)
{
    const std::string longURL = "nosuch://" + std::string(150, 'x');
    struct Case {
        std::string url;
        bool publicURLsOnly;
        int result;
        const char* alertTitle;
        std::string alertBody;
        std::optional<int> source;
        const char* front;
    };
    const Case cases[] = {
        {"maps://?q=harbour", false, 0, nullptr, "", 14, "com.varnel.Maps"},
        {"unknown:thing", false, 1, "Cannot Open", "No application on this device can open \u201cunknown:thing\u201d.",
         std::nullopt, ""},
        {longURL, false, 1, "Cannot Open",
         "No application on this device can open \u201c" + longURL.substr(0, 100) + "\u201d.", std::nullopt, ""},
        {"tel:*3141*96617#", true, 1, nullptr, "", std::nullopt, ""},
        {"tel:555-0100?call", true, 0, nullptr, "", 14, "com.varnel.phone"},
        {"tel:+1 (555) 010-0100", true, 0, nullptr, "", 14, "com.varnel.phone"},
        {"tel:*3141*96617#", false, 0, nullptr, "", 14, "com.varnel.phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HTWorkspaceActivateHearth();
        runTransitions();
        log_.clear();
        const Opened opened = open(c.url, c.publicURLsOnly);
        EXPECT_EQ(opened.result, std::optional<int>(c.result));
        EXPECT_EQ(opened.source, c.source);
        EXPECT_EQ(frontmost(), c.front);
        auto alert = unsupportedAlert();
        ASSERT_EQ(alert != nullptr, c.alertTitle != nullptr);
        if (alert) {
            EXPECT_EQ(alert->title(), c.alertTitle);
            EXPECT_EQ(alert->bodyText(), c.alertBody);
        }
        const bool refusedCall = c.publicURLsOnly && c.result == 1;
        EXPECT_EQ(log_.contains("Ignoring unsafe request to open URL " + c.url), refusedCall);
        dismissAlerts();
        runUntilIdle();
    }
}

// An activation from a banner is a banner's even when it also came from the notification list.
TEST_F(HTOpenURLTest, BannerSourceWinsOverTheList)
{
    struct Case {
        bool fromBanner;
        bool fromList;
        int source;
    };
    for (const Case& c : {Case{true, true, 6}, Case{false, true, 4}, Case{true, false, 6}}) {
        HTWorkspaceActivateHearth();
        runTransitions();
        auto settings = std::make_shared<HTActivationSettings>();
        settings->setFlagForActivationSetting(c.fromBanner ? GWSettingFlagYes : GWSettingFlagNo, HTActivationSettingFromBanner);
        settings->setFlagForActivationSetting(c.fromList ? GWSettingFlagYes : GWSettingFlagNo,
                                              HTActivationSettingFromBulletinList);
        const Opened opened = open("maps://", false, settings);
        EXPECT_EQ(opened.source, std::optional<int>(c.source)) << c.fromBanner << c.fromList;
        app("com.varnel.Maps")->clearActivationSettings();
    }
}

// A restricted handler gets the restricted texts.
TEST_F(HTOpenURLRestrictedTest, RestrictedHandlerShowsTheRestrictedTexts)
{
    EXPECT_EQ(open("maps://?q=harbour", false).result, std::optional<int>(1));
    auto alert = unsupportedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Restricted");
    EXPECT_EQ(alert->bodyText(), "Restrictions on this device do not allow opening \u201cmaps://?q=harbour\u201d.");
}

// The whole road on the demo phone: the URL reaches its application's settings, the application
// comes to the front, and a URL nobody opens shows the unhandled-URL alert (drawn).
TEST_F(HTOpenURLTest, URLOpensItsApplicationAndAnUnknownOneIsAlerted)
{
    std::optional<std::string> announced;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationURLWillOpenNotification, nullptr, nullptr, [&](const auto& notification) {
            announced = notification->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue();
        });
    hearth()->applicationOpenURL("maps://?q=lighthouse");
    EXPECT_EQ(app("com.varnel.Maps")->objectForActivationSetting(HTActivationSettingUrl), FNValue("maps://?q=lighthouse"));
    runTransitions();
    EXPECT_EQ(announced, std::optional<std::string>("com.varnel.Maps"));
    EXPECT_EQ(frontmost(), "com.varnel.Maps");

    HTWorkspaceActivateHearth();
    runTransitions();
    hearth()->applicationOpenURL("stargazer://constellation/orion");
    runTransitions();
    ASSERT_NE(unsupportedAlert(), nullptr);
    // The sheet's pop-in ends.
    advance(1.0);
    runUntilIdle();
    HTRenderScreenToTestImage("open-url-unhandled-alert", PWScreen::mainScreen()->scale());
}

// A document another process is writing: the wait's alert comes up only when access takes longer
// than three quarters of a second, and a wait the user cancels ends quietly with result 1.
TEST_F(HTOpenURLTest, DocumentAccessShowsItsWaitOnlyWhenItLasts)
{
    const std::string url = "file:///home/Documents/plan.txt";
    struct Case {
        std::optional<double> writtenFor;
        bool cancelled;
        bool waitShown;
    };
    const Case cases[] = {
        {std::nullopt, false, false},
        {0.7, false, false},
        {0.74, false, false},
        {0.8, false, true},
        {30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writtenFor.value_or(0));
        log_.clear();
        auto writer = c.writtenFor ? FNFileCoordinator::beginWritingItemAtURL(url) : nullptr;
        std::optional<int> result;
        hearth()->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            url, nullptr, std::nullopt, false, true, true, nullptr, [&result](int code) { result = code; });
        std::shared_ptr<HTDocumentAccessAlertItem> shown;
        auto noteShown = [&shown] {
            if (auto item = std::dynamic_pointer_cast<HTDocumentAccessAlertItem>(
                    HTAlertItemsController::sharedInstance()->visibleAlertItem()))
                shown = item;
        };
        runUntilIdle();
        noteShown();
        advance(c.writtenFor.value_or(0));
        runUntilIdle();
        noteShown();
        if (c.cancelled && shown)
            shown->alertSheet()->dismissWithClickedButtonIndexAnimated(shown->alertSheet()->cancelButtonIndex(), false);
        else
            writer.reset();
        runUntilIdle();
        advance(2);
        runUntilIdle();
        noteShown();
        EXPECT_EQ(shown != nullptr, c.waitShown);
        EXPECT_EQ(result, std::optional<int>(1));
        // Granted, the document finds no application to open it; cancelled, nothing is said.
        EXPECT_EQ(log_.contains("Unable to find the container associated with the given URL (url: " + url + ")."),
                  !c.cancelled);
        EXPECT_EQ(unsupportedAlert() != nullptr, !c.cancelled);
        EXPECT_FALSE(log_.contains("Unable to get coordinated access"));
        dismissAlerts();
        HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTDocumentAccessAlertItem>();
        runUntilIdle();
    }
}

// A call asked for by a prompting URL waits for the user: the prompt is titled with what is
// called (a whole number written for reading), a newer request replaces it, cancel opens nothing
// and the call button opens the URL in its application. A video prompt needs a device that makes
// video calls and no video call going on.
TEST_F(HTOpenURLTest, CallPromptsAskFirst)
{
    struct Case {
        const char* name;
        std::string url;
        bool inVideoCall;
        const char* title;
        std::vector<std::string> buttons;
        long tapped;
        const char* front;
    };
    const std::vector<std::string> call = {"Cancel", "Call"};
    const std::vector<std::string> video = {"Cancel", "Video Call"};
    const Case cases[] = {
        {"call, cancelled", "telprompt:555-0100", false, "555-0100", call, 0, ""},
        {"call, placed", "telprompt://555-0100?autodial", false, "555-0100", call, 1, "com.varnel.phone"},
        {"video audio, placed", "vistel-audioprompt:friend%40example.com", false, "friend@example.com", call, 1,
         "com.varnel.vistel"},
        {"video, placed", "vistelprompt:friend%40example.com", false, "friend@example.com", video, 1, "com.varnel.vistel"},
        {"escaped controls are dropped", "telprompt:555%0A%00-0100", false, "555-0100", call, 0, ""},
        {"a national number is written for reading", "telprompt:555.010.0100", false, "(555) 010-0100", call, 0, ""},
        {"with its country code", "telprompt:1-555-010-0100", false, "1 (555) 010-0100", call, 0, ""},
        {"a video call to a number", "vistelprompt:5550100100", false, "(555) 010-0100", video, 0, ""},
        {"long destination is cut", "telprompt:" + std::string(300, '5'), false, nullptr, call, 0, ""},
        // During a video call nothing asks: the URL opens at once.
        {"video during a video call", "vistelprompt:friend", true, nullptr, {}, -1, "com.varnel.vistel"},
    };
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTWorkspaceActivateHearth();
        runTransitions();
        auto chat = c.inVideoCall ? IQCallChat::receiveInvitation("busy@example.com", true) : nullptr;
        if (chat)
            chat->setState(3);
        runUntilIdle();
        const Opened opened = open(c.url, false);
        EXPECT_EQ(opened.result, std::optional<int>(0));
        auto item = std::dynamic_pointer_cast<HTPermissionAlertItem>(alerts->visibleAlertItem());
        ASSERT_EQ(item != nullptr, !c.buttons.empty());
        if (item) {
            EXPECT_EQ(frontmost(), "");
            auto sheet = item->alertSheet();
            EXPECT_EQ(sheet->title(), c.title ? std::string(c.title) : std::string(100, '5'));
            ASSERT_EQ(sheet->numberOfButtons(), long(c.buttons.size()));
            for (long index = 0; index < sheet->numberOfButtons(); ++index)
                EXPECT_EQ(sheet->buttonTitleAtIndex(index), c.buttons[std::size_t(index)]);
            EXPECT_EQ(sheet->cancelButtonIndex(), 0);
            EXPECT_FALSE(item->shouldShowInLockScreen());
            sheet->dismissWithClickedButtonIndexAnimated(c.tapped, false);
            runTransitions();
            EXPECT_EQ(alerts->visibleAlertItem(), nullptr);
        }
        EXPECT_EQ(frontmost(), c.front);
        if (chat)
            chat->endChat();
        runUntilIdle();
    }

    // A second call prompt takes the place of the first.
    HTWorkspaceActivateHearth();
    runTransitions();
    open("telprompt:555-0100", false);
    open("telprompt:555-0199", false);
    EXPECT_EQ(alerts->alertItemsOfClass<HTCallPermissionAlertItem>().size(), 1u);
    auto shown = std::dynamic_pointer_cast<HTCallPermissionAlertItem>(alerts->visibleAlertItem());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->alertSheet()->title(), "555-0199");
    // The sheet's pop-in ends.
    advance(1.0);
    runUntilIdle();
    HTRenderScreenToTestImage("call-permission-prompt", PWScreen::mainScreen()->scale());
}

// In airplane mode a call is not placed unless the telephony service can still try it: the
// airplane-mode alert comes instead, and the answer is 1.
TEST_F(HTOpenURLTest, AirplaneModeStopsACall)
{
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    telephony->setIsInAirplaneMode(true);
    runUntilIdle();
    ASSERT_TRUE(telephony->isInAirplaneMode());
    struct Case {
        const char* name;
        FNValue capabilities;
        bool placed;
    };
    const Case cases[] = {
        {"no word of the service", FNValue::dictionary(), false},
        {"the service cannot", FNValue::dictionary({{kTYCapabilityCanAttemptCallInAirplaneMode, false}}), false},
        {"the service can", FNValue::dictionary({{kTYCapabilityCanAttemptCallInAirplaneMode, true}}), true},
    };
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTWorkspaceActivateHearth();
        runTransitions();
        TYTelephonyService::sharedInstance()->setSystemCapabilities(c.capabilities);
        const Opened opened = open("tel:555-0100", true);
        EXPECT_EQ(opened.result, std::optional<int>(c.placed ? 0 : 1));
        EXPECT_EQ(frontmost(), c.placed ? "com.varnel.phone" : "");
        auto alert = std::dynamic_pointer_cast<HTTelephonyAirplaneModeAlertItem>(alerts->visibleAlertItem());
        EXPECT_EQ(alert != nullptr, !c.placed);
        if (alert) {
            EXPECT_FALSE(alert->wasDeviceLocked());
        }
        alerts->deactivateAlertItemsOfClass<HTTelephonyAirplaneModeAlertItem>();
        runUntilIdle();
    }
    telephony->setIsInAirplaneMode(false);
    runUntilIdle();
}
