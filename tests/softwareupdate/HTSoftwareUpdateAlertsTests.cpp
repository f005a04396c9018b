#include "HTSoftwareUpdateShellTest.h"

#include "softwareupdate/HTInstallTonightPasscodeEntryAlertView.h"
#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"
#include "softwareupdate/HTSoftwareUpdateVerifyingUpdateAlertViewController.h"

#include "foundation/FNPropertyListSerialization.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeEntryAlertView.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "stagehand/SHSystemService.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"
#include "toolkit/PWTextView.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

class HTSoftwareUpdateAlertsTest : public HTSoftwareUpdateShellTest {
protected:
    // A keybag required and no passcode: the booted phone downloads the update, the user presses
    // install now, and the authentication alert brings its terms sheet in.
    std::shared_ptr<HTSoftwareUpdateAuthenticationAlertViewController> termsSheetWithoutAPasscode(
        std::shared_ptr<OUDescriptor> descriptor)
    {
        manager()->setKeybagRequired(true);
        bootShell();
        downloadManually(std::move(descriptor));
        press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
        auto alert = std::dynamic_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(HTWorkspaceActiveAlert());
        if (!alert)
            return nullptr;
        waitFor([&alert] { return alert->isShowingTermsAndConditions(); });
        // The sheet has come in.
        advance(0.5);
        runUntilIdle();
        return alert;
    }
    // A window tonight from 01:00 to 03:00, offered by the manager with every new operation.
    void offerTonight()
    {
        manager()->setNextForecast({htUpdateTestAt(1, 1, 10), htUpdateTestAt(1, 2, 40)});
    }
    void setPasscode(const std::string& passcode)
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode(passcode));
        manager()->setDevicePasscode(passcode);
    }
    std::vector<std::string> buttons(const std::shared_ptr<HTAlertItem>& item, bool locked)
    {
        auto sheet = item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(locked, false);
        std::vector<std::string> titles;
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            titles.push_back(sheet->buttonTitleAtIndex(index).value_or(""));
        return titles;
    }
    static std::string text(const char* key) { return HTAlertItem::localizedString(key); }
    // Fingers on the keypad's digit keys, then the moment the entry is checked after the last key.
    void typeOnKeypad(const std::shared_ptr<HTUIPasscodeLockView>& view, const std::string& digits)
    {
        auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view);
        ASSERT_TRUE(pad);
        HTTapKeypadDigits(pad, digits);
        advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
        runTransitions();
    }
    // The booted phone with a passcode is locked: the user opens its keypad page and types it.
    void unlockFromTheKeypadPage(const std::string& passcode)
    {
        auto lockScreen = HTLockScreenManager::sharedInstance();
        ASSERT_TRUE(lockScreen->isUILocked());
        auto page = HTTestLockScreen(lockScreen);
        page->setPasscodeLockVisibleAnimatedCompletion(true, false, nullptr);
        runTransitions();
        typeOnKeypad(page->lockScreenView()->passcodeView(), passcode);
        ASSERT_FALSE(lockScreen->isUILocked());
    }
    // A passcode and a keybag required: the unlocked phone's user presses install now on the
    // downloaded update; the authentication alert that comes up.
    std::shared_ptr<HTSoftwareUpdateAuthenticationAlertViewController> installNowWithPasscode(const std::string& passcode)
    {
        setPasscode(passcode);
        manager()->setKeybagRequired(true);
        bootShell();
        unlockFromTheKeypadPage(passcode);
        downloadManually();
        press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
        return std::dynamic_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(HTWorkspaceActiveAlert());
    }
    static std::shared_ptr<HTUIPasscodeLockView> passcodeViewOf(const std::shared_ptr<HTAlert>& alert)
    {
        auto display = alert ? std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(alert->display()) : nullptr;
        return display ? display->passcodeLockView() : nullptr;
    }
    // A finger on the terms sheet's button with that text.
    void tapTermsButton(const HTSoftwareUpdateAuthenticationAlertViewController& alert, const char* key)
    {
        ASSERT_TRUE(alert.termsAndConditionsController());
        auto found = HTButtonTitledUnderView(alert.termsAndConditionsController()->view(), text(key));
        ASSERT_TRUE(found) << key;
        const FNRect frame = found->convertRectToView(found->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        runTransitions();
    }
    std::vector<SHSystemService::Request> shutdowns()
    {
        std::vector<SHSystemService::Request> found;
        for (const auto& request : SHSystemService::sharedInstance()->requestsForTesting())
            if (request.kind == SHSystemService::Request::Shutdown)
                found.push_back(request);
        return found;
    }
};

// Whole shell: a download the user started finishes, the countdown runs its ten seconds, the update
// installs and the device reboots.
TEST_F(HTSoftwareUpdateAlertsTest, ManualDownloadCountsDownInstallsAndReboots)
{
    bootShell();
    downloadManually();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    ASSERT_TRUE(install->alertSheet());
    EXPECT_NE(install->alertSheet()->message().find("10 seconds"), std::string::npos) << install->alertSheet()->message();
    // The sheet has come in.
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("software-update-countdown", 1.0);
    for (int tick = 1; tick < 10; ++tick) {
        advance(1.0);
        runUntilIdle();
        EXPECT_EQ(install->timeLeftUntilInstall(), static_cast<unsigned>(10 - tick));
    }
    EXPECT_NE(install->alertSheet()->message().find("in 1 second."), std::string::npos) << install->alertSheet()->message();
    EXPECT_EQ(manager()->installsStarted(), 0u);
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(manager()->installsStarted(), 1u);
    EXPECT_TRUE(logged("[HTSoftwareUpdateInstallAlertItem] Install Now action taken from timer"));
    // The user started it, so the reboot is not dark.
    ASSERT_TRUE(controller()->pendingInstallOptions() == nullptr);
    runTransitions();
    EXPECT_TRUE(logged("Software update applied.  Rebooting."));
    advance(5);
    runTransitions();
    const auto requests = shutdowns();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].value, 1);
}

// Remind me later stands in for later while locked and when the window is unknown.
TEST_F(HTSoftwareUpdateAlertsTest, LaterOnlyWithAKnownWindowAndUnlocked)
{
    offerTonight();
    bootShell();
    downloadManually();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    ASSERT_TRUE(install->tryTonightOperation());
    const std::vector<std::string> unlocked = {text("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW"),
                                               text("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER")};
    const std::vector<std::string> remind = {text("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW"),
                                             text("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER")};
    EXPECT_EQ(buttons(install, false), unlocked);
    EXPECT_EQ(buttons(install, true), remind);
    auto unknown = std::make_shared<HTSoftwareUpdateInstallAlertItem>(
        htUpdateTestDescriptor(), HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown, controller(),
        std::make_shared<OUAutoInstallOperation>("unknown", OUAutoInstallForecast{}), nullptr);
    EXPECT_EQ(buttons(unknown, false), remind);
}

// Later without a passcode: the install-later alert names the window; locking over it re-pops the
// prompt with the default strategy and cancels the offer.
TEST_F(HTSoftwareUpdateAlertsTest, InstallLaterAlertAndLockingOverIt)
{
    offerTonight();
    clock_.clock().setNow(htUpdateTestAt(0, 14));
    bootShell();
    downloadManually();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    auto operation = install->tryTonightOperation();
    ASSERT_TRUE(operation);
    EXPECT_EQ(HTAutoInstallOperationScheduleType(*operation), HTAutoInstallForecastScheduleTypeTonight);
    press(install, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
    auto later = shown<HTSoftwareUpdateInstallLaterAlertItem>();
    ASSERT_TRUE(later);
    ASSERT_TRUE(later->alertSheet());
    EXPECT_NE(later->alertSheet()->message().find("between 1:00"), std::string::npos) << later->alertSheet()->message();
    EXPECT_EQ(later->alertSheet()->buttonTitleAtIndex(0), text("SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT"));
    // The sheet has come in.
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("software-update-install-later", 1.0);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_TRUE(later->_didEverDeactivate());
    EXPECT_TRUE(operation->isCanceled());
    EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), HTSoftwareUpdateRepopStrategyDefault);
    EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowInstallWithoutCountdown);
    EXPECT_TRUE(logged("Locked over install tonight alert."));
}

// Installing tonight from the install-later alert: the offer is accepted and tracked, the flow is 3;
// when the window opens the shell prompts, and its timer installs dark.
TEST_F(HTSoftwareUpdateAlertsTest, InstallTonightConsentsAndInstallsDarkInTheWindow)
{
    offerTonight();
    clock_.clock().setNow(htUpdateTestAt(0, 14));
    bootShell();
    downloadManually();
    press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
    auto later = shown<HTSoftwareUpdateInstallLaterAlertItem>();
    auto operation = later->tryTonightOperationLifeCycleHandler()->tryTonightOperation();
    press(later, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT");
    EXPECT_FALSE(shown<HTSoftwareUpdateInstallLaterAlertItem>());
    EXPECT_FALSE(operation->isCanceled());
    EXPECT_EQ(operation->agreementStatus(), 1);
    EXPECT_EQ(controller()->trackedOperation(), operation);
    EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowInstallTonightWithCountdown);

    // The manager asks at the window: the countdown prompt comes up for an automatic attempt.
    manager()->startUnattendedInstall();
    runTransitions();
    EXPECT_EQ(manager()->lastUnattendedAnswer(), true);
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    EXPECT_FALSE(install->undimsScreen());
    for (int tick = 0; tick < 10; ++tick) {
        advance(1.0);
        runUntilIdle();
    }
    ASSERT_TRUE(controller()->pendingInstallOptions());
    EXPECT_TRUE(controller()->pendingInstallOptions()->installDark());
    runTransitions();
    advance(5);
    runTransitions();
    const auto requests = shutdowns();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].value, 2);
}

// A manager in another process answers on a later turn: the prompt comes with its offer then,
// and the offer accepted for tonight is the one tracked.
TEST_F(HTSoftwareUpdateAlertsTest, InstallTonightWithAManagerThatAnswersLater)
{
    offerTonight();
    manager()->setAnswersOffersLater(true);
    clock_.clock().setNow(htUpdateTestAt(0, 14));
    bootShell();
    downloadManually();
    runUntilIdle();
    press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
    runUntilIdle();
    auto later = shown<HTSoftwareUpdateInstallLaterAlertItem>();
    ASSERT_TRUE(later);
    auto operation = later->tryTonightOperationLifeCycleHandler()->tryTonightOperation();
    ASSERT_TRUE(operation);
    press(later, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT");
    runUntilIdle();
    EXPECT_EQ(controller()->trackedOperation(), operation);
    EXPECT_EQ(operation->agreementStatus(), 1);
}

// An offer whose window already began when accepted is cancelled and the prompt re-pops.
TEST_F(HTSoftwareUpdateAlertsTest, PastForecastStartRePopsWithTheDefault)
{
    offerTonight();
    clock_.clock().setNow(htUpdateTestAt(0, 14));
    bootShell();
    downloadManually();
    press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
    auto later = shown<HTSoftwareUpdateInstallLaterAlertItem>();
    ASSERT_TRUE(later);
    auto operation = later->tryTonightOperationLifeCycleHandler()->tryTonightOperation();
    clock_.clock().setNow(htUpdateTestAt(1, 1, 30));
    press(later, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_TONIGHT");
    EXPECT_TRUE(operation->isCanceled());
    EXPECT_FALSE(controller()->trackedOperation());
    EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowInstallWithoutCountdown);
    EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), HTSoftwareUpdateRepopStrategyDefault);
}

// A ready-to-install event for an operation the shell does not track is answered no.
TEST_F(HTSoftwareUpdateAlertsTest, UntrackedReadyToInstallIsDeclined)
{
    bootShell();
    downloadManually();
    auto stranger = manager()->operationCreating(true);
    stranger->setAgreementStatus(1);
    stranger->setDelegate(std::weak_ptr<OUAutoInstallOperationDelegate>(controller()));
    std::optional<bool> answer;
    stranger->_readyToInstall([&answer](bool install, std::optional<OUError>) { answer = install; });
    EXPECT_EQ(answer, false);
}

// The failure alerts: a mask of storage and battery words it generically and re-pops with the
// default; locked, they show no buttons.
TEST_F(HTSoftwareUpdateAlertsTest, FailureAlerts)
{
    bootShell();
    downloadManually();
    manager()->setInstallError(OUError{OUErrorDomain, 20, FNValue::dictionary({{kOUInstallationConstraintsUnmetKey, 5}})});
    press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
    auto failure = shown<HTSoftwareUpdateUnableToInstallAlertItem>();
    ASSERT_TRUE(failure);
    ASSERT_TRUE(failure->alertSheet());
    EXPECT_EQ(failure->alertSheet()->message(), FNFormat(text("SOFTWARE_UPDATE_INSTALL_FAILURE_GENERIC_ALERT_BODY"), "Kestra 2.1"));
    EXPECT_FALSE(failure->unableToInstallDueToInsufficientDiskSpace());
    EXPECT_TRUE(buttons(failure, true).empty());
    auto verification = std::make_shared<HTSoftwareUpdateVerificationFailedAlertItem>(htUpdateTestDescriptor(), controller());
    EXPECT_TRUE(buttons(verification, true).empty());
    EXPECT_EQ(buttons(verification, false).size(), 2u);
    failure->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(false, false);
    press(failure, "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER");
    EXPECT_FALSE(shown<HTSoftwareUpdateUnableToInstallAlertItem>());
    EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), HTSoftwareUpdateRepopStrategyDefault);
}

// Terms written as a web page read as one: headings and paragraphs, bold, a list, no markup to
// be seen.
TEST_F(HTSoftwareUpdateAlertsTest, TermsWrittenAsAPageReadAsOne)
{
    auto alert = termsSheetWithoutAPasscode(std::make_shared<OUDescriptor>(
        "Kestra 2.1", "2.1", "21A100",
        "<html><head><title>Licence</title></head><body><h1>Software Licence</h1>"
        "<p>PLEASE READ THIS LICENCE <b>CAREFULLY</b> before using the software.</p>"
        "<ol><li>General. The software is licensed, not sold.</li><li>Permitted uses &amp; restrictions.</li></ol>"
        "<p>Questions? Write to <a href=\"mailto:terms@example.com\">terms@example.com</a>.</p></body></html>"));
    ASSERT_TRUE(alert);
    std::shared_ptr<PWTextView> terms;
    std::function<void(const std::shared_ptr<PWView>&)> find = [&](const std::shared_ptr<PWView>& view) {
        if (auto candidate = std::dynamic_pointer_cast<PWTextView>(view))
            terms = candidate;
        for (const auto& subview : view->subviews())
            find(subview);
    };
    find(alert->termsAndConditionsController()->view());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->text(), "Software Licence\n\nPLEASE READ THIS LICENCE CAREFULLY before using the software.\n\n"
                             "1. General. The software is licensed, not sold.\n2. Permitted uses & restrictions.\n\n"
                             "Questions? Write to terms@example.com.");
    EXPECT_TRUE(terms->textLabel()->attributedText()->attributesAtIndex(0).font->gxFont().isBold());
    HTRenderScreenToTestImage("software-update-terms-markup", 1.0);
    tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    EXPECT_EQ(manager()->installsStarted(), 1u);
}

// Without a passcode only the terms are asked; agreeing installs; disagreeing or taking the alert
// down answers no once.
TEST_F(HTSoftwareUpdateAlertsTest, TermsOnlyWithoutAPasscode)
{
    auto alert = termsSheetWithoutAPasscode(htUpdateTestDescriptor());
    ASSERT_TRUE(alert);
    auto sheet = std::dynamic_pointer_cast<PWNavigationController>(alert->termsAndConditionsController());
    ASSERT_TRUE(sheet) << "the terms are a navigation page";
    EXPECT_EQ(sheet->rootViewController()->navigationItem()->title(), text("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS"));
    auto screen = HTRenderScreenToTestImage("software-update-terms", 1.0);
    ASSERT_TRUE(screen);
    // At rest over the white terms, the bar's marks are dark.
    const FNRect bar{{0, 0}, {80, 20}};
    EXPECT_GT(HTLightestLightnessInRect(*screen, bar), 0.9);
    EXPECT_LT(HTDarkestLightnessInRect(*screen, bar), 0.3);
    tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    EXPECT_EQ(manager()->installsStarted(), 1u);
    EXPECT_TRUE(logged("[Install Alert] Authenticated for terms and conditions only [no passcode set]!"));

    // While the manager prepares the installation, the verifying alert shows its spinner beside
    // its one line.
    runTransitions();
    auto verifying = shown<HTSoftwareUpdateVerifyingUpdateAlertItem>();
    ASSERT_TRUE(verifying);
    ASSERT_TRUE(verifying->activityViewController());
    ASSERT_TRUE(verifying->alertSheet());
    EXPECT_EQ(verifying->alertSheet()->contentViewController(), verifying->activityViewController());
    auto content = verifying->activityViewController();
    EXPECT_EQ(content->label()->text(), text("SOFTWARE_UPDATE_VERIFYING_ALERT_BODY"));
    EXPECT_TRUE(content->activityIndicator()->isAnimating());
    EXPECT_LT(content->activityIndicator()->frame().maxX(), content->label()->frame().minX());
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(HTRenderScreenToTestImage("software-update-verifying", 2.0));
}

// With a passcode set, install now asks for it on the authentication alert: a wrong one is
// refused and asked again, the right one leads to the terms, agreeing makes the installation
// keybag from the passcode typed and installs.
TEST_F(HTSoftwareUpdateAlertsTest, InstallNowWithAPasscodeMakesTheKeybagThenInstalls)
{
    auto alert = installNowWithPasscode("1234");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->installType(), HTSoftwareUpdateInstallTypeNow);
    EXPECT_FALSE(alert->isShowingTermsAndConditions()) << "the passcode comes first";
    auto pad = passcodeViewOf(alert);
    ASSERT_TRUE(pad);
    // The keypad has sprung in.
    advance(3.0);
    runUntilIdle();
    HTRenderScreenToTestImage("software-update-passcode", 1.0);

    const int failedBefore = HTDeviceLockController::sharedController()->failedUnlockAttempts();
    typeOnKeypad(pad, "4321");
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_FALSE(alert->isShowingTermsAndConditions());
    EXPECT_EQ(HTDeviceLockController::sharedController()->failedUnlockAttempts(), failedBefore + 1);
    EXPECT_FALSE(manager()->hasKeybag());

    typeOnKeypad(pad, "1234");
    ASSERT_TRUE(alert->isShowingTermsAndConditions());
    HTRenderScreenToTestImage("software-update-passcode-terms", 1.0);
    EXPECT_FALSE(manager()->hasKeybag()) << "the keybag waits for the terms";
    EXPECT_EQ(manager()->installsStarted(), 0u);
    tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    EXPECT_TRUE(manager()->hasKeybag());
    EXPECT_FALSE(manager()->keybagIsForUnattendedInstall());
    EXPECT_FALSE(manager()->isKeybagRequired());
    EXPECT_EQ(manager()->installsStarted(), 1u);
    EXPECT_NE(HTWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(logged("[Install Alert] Authenticated for passcode and terms and conditions!"));
    runTransitions();
    EXPECT_TRUE(logged("Software update applied.  Rebooting."));
    advance(5);
    runTransitions();
    EXPECT_EQ(shutdowns().size(), 1u);
}

// Disagreeing with the terms after the right passcode makes no keybag and installs nothing; no
// reminder is set, and the countdown prompt the user answered shows again from ten seconds.
TEST_F(HTSoftwareUpdateAlertsTest, DisagreeingAfterThePasscodeMakesNoKeybag)
{
    auto alert = installNowWithPasscode("1234");
    ASSERT_TRUE(alert);
    typeOnKeypad(passcodeViewOf(alert), "1234");
    ASSERT_TRUE(alert->isShowingTermsAndConditions());
    tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_DISAGREE");
    EXPECT_FALSE(manager()->hasKeybag());
    EXPECT_TRUE(manager()->isKeybagRequired());
    EXPECT_EQ(manager()->installsStarted(), 0u);
    EXPECT_NE(HTWorkspaceActiveAlert(), alert);
    EXPECT_EQ(controller()->alertModel()->nextAlertRepopStrategy(), HTSoftwareUpdateRepopStrategyNone);
    EXPECT_FALSE(reminderDate());
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    ASSERT_TRUE(install->alertSheet());
    EXPECT_EQ(install->timeLeftUntilInstall(), 10u);
}

// The manager refusing to make the keybag from the passcode the device accepted (its own check
// differs) installs nothing, though the user agreed.
TEST_F(HTSoftwareUpdateAlertsTest, RefusedKeybagInstallsNothing)
{
    auto alert = installNowWithPasscode("1234");
    ASSERT_TRUE(alert);
    manager()->setDevicePasscode("0000");
    typeOnKeypad(passcodeViewOf(alert), "1234");
    tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    EXPECT_FALSE(manager()->hasKeybag());
    EXPECT_EQ(manager()->installsStarted(), 0u);
    EXPECT_NE(HTWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(logged("[Install Alert] Unable to create installation keybag with passcode!"));
    EXPECT_FALSE(logged("[Install Alert] Authenticated for passcode and terms and conditions!"));
}

TEST_F(HTSoftwareUpdateAlertsTest, AuthenticationAnswersOnce)
{
    bootShell();
    struct Case {
        const char* what;
        std::string terms;
        std::function<void(HTSoftwareUpdateAuthenticationAlertViewController&)> act;
        std::vector<bool> answers;
    };
    const std::vector<Case> cases = {
        {"no terms answers at once", "", [](HTSoftwareUpdateAuthenticationAlertViewController&) {}, {true}},
        {"disagree", "terms", [](HTSoftwareUpdateAuthenticationAlertViewController& a) { a._termsDisagree(); }, {false}},
        {"deactivated", "terms", [](HTSoftwareUpdateAuthenticationAlertViewController& a) { HTWorkspaceDeactivateAlert(a.shared_from_this() ? std::static_pointer_cast<HTAlert>(a.shared_from_this()) : nullptr); }, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> answers;
        {
            auto alert = std::make_shared<HTSoftwareUpdateAuthenticationAlertViewController>(c.terms, HTSoftwareUpdateInstallTypeNow, nullptr);
            alert->setCompletion([&answers](bool success, std::optional<std::string>) { answers.push_back(success); });
            HTWorkspaceActivateAlert(alert);
            waitFor([&] { return alert->isShowingTermsAndConditions() || !answers.empty(); });
            c.act(*alert);
            runTransitions();
        }
        runTransitions();
        EXPECT_EQ(answers, c.answers);
    }
}

// With a passcode set, later asks for the passcode and the terms on a tall phone, and shows the
// install-later alert on a phone 480 points high.
TEST(HTSoftwareUpdatePhoneHeightTest, LaterOnAShortPhoneShowsTheInstallLaterAlert)
{
    for (const double height : {667.0, 480.0}) {
        SCOPED_TRACE(height);
        FNProcessState::resetForTesting();
        struct Phone : HTSoftwareUpdateAlertsTest {
            void TestBody() override {}
            void run(double screenHeight)
            {
                auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
                ASSERT_TRUE(description);
                FNValue screens = (*description)["Screens"];
                FNValue screen = screens[0];
                screen.set("Height", screenHeight);
                description->set("Screens", FNValue::array({screen}));
                writePlist("/device.plist", *description);
                DQReloadAnswersForTesting();
                setPasscode("1234");
                offerTonight();
                clock_.clock().setNow(htUpdateTestAt(0, 14));
                bootShell();
                ASSERT_TRUE(HTLockScreenManager::sharedInstance()->attemptUnlockWithPasscode("1234"));
                runTransitions();
                downloadManually();
                press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
                auto passcode = std::dynamic_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(HTWorkspaceActiveAlert());
                EXPECT_EQ(passcode != nullptr, screenHeight > 480);
                EXPECT_EQ(shown<HTSoftwareUpdateInstallLaterAlertItem>() != nullptr, screenHeight <= 480);
                if (passcode) {
                    EXPECT_EQ(passcode->installType(), HTSoftwareUpdateInstallTypeTonight);
                    EXPECT_FALSE(passcode->isCompactPhone());
                }
            }
        } phone;
        phone.run(height);
    }
}

// The reminder is kept across a relaunch: the shell schedules it again from the stored date.
TEST(HTSoftwareUpdateRelaunchTest, ReminderSurvivesARelaunch)
{
    FNProcessState::resetForTesting();
    FNValue defaults;
    std::optional<FNDate> scheduled;
    {
        struct First : HTSoftwareUpdateShellTest {
            void TestBody() override {}
            void run(FNValue& saved, std::optional<FNDate>& date)
            {
                bootShell();
                downloadManually();
                press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER");
                date = reminderDate();
                auto stored = FNPropertyListSerialization::propertyListWithContentsOfFile("/home/Library/Preferences/com.varnel.hearth.plist");
                if (stored)
                    saved = *stored;
                manager()->setFinishedDownload(htUpdateTestDescriptor(), OUDownloadMetadata{false, 0});
            }
        } first;
        first.run(defaults, scheduled);
    }
    ASSERT_TRUE(scheduled);
    ASSERT_TRUE(defaults.isDictionary());
    FNProcessState::resetForTesting();
    struct Second : HTSoftwareUpdateShellTest {
        void TestBody() override {}
        void run(const FNValue& saved, FNDate date)
        {
            writePlist("/home/Library/Preferences/com.varnel.hearth.plist", saved);
            manager()->setFinishedDownload(htUpdateTestDescriptor(), OUDownloadMetadata{false, 0});
            bootShell();
            EXPECT_FALSE(shown<HTSoftwareUpdateInstallAlertItem>());
            ASSERT_TRUE(reminderDate());
            EXPECT_EQ(reminderDate()->timeIntervalSinceReferenceDate, date.timeIntervalSinceReferenceDate);
            EXPECT_EQ(controller()->installTimer()->serviceIdentifier(), "SoftwareUpdateInstallAlertReminder");
            EXPECT_EQ(controller()->alertModel()->alertFlow(), HTSoftwareUpdateAlertFlowInstallWithoutCountdown);
        }
    } second;
    second.run(defaults, *scheduled);
}

} // namespace

// With a passcode, choosing later offers tonight's installation through the passcode page, whose
// subtitle names the night's window; the right passcode makes the keybag and schedules tonight.
TEST_F(HTSoftwareUpdateAlertsTest, InstallTonightPasscodePageNamesTheWindow)
{
    offerTonight();
    clock_.clock().setNow(htUpdateTestAt(0, 14));
    setPasscode("1234");
    bootShell();
    unlockFromTheKeypadPage("1234");
    downloadManually();
    press(shown<HTSoftwareUpdateInstallAlertItem>(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_LATER");
    runTransitions();
    auto alert = std::dynamic_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->installType(), HTSoftwareUpdateInstallTypeTonight);
    ASSERT_TRUE(std::dynamic_pointer_cast<HTInstallTonightPasscodeEntryAlertView>(alert->display()));
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(passcodeViewOf(alert));
    ASSERT_TRUE(pad);
    auto cache = HTAutoInstallOperationForecastDateCache(*alert->installOperation());
    ASSERT_TRUE(cache->roundedStartTimeString() && cache->roundedEndTimeString());
    EXPECT_EQ(pad->titleLabel()->text(), text("SOFTWARE_UPDATE_PASSCODE_TITLE"));
    const std::string subtitle = pad->subtitleLabel()->text().value_or("");
    EXPECT_NE(subtitle.find(*cache->roundedStartTimeString()), std::string::npos) << subtitle;
    EXPECT_NE(subtitle.find(*cache->roundedEndTimeString()), std::string::npos) << subtitle;
    EXPECT_EQ(subtitle.find("%@"), std::string::npos) << subtitle;
    EXPECT_FALSE(pad->subtitleLabel()->isHidden());
    // The passcode page has sprung in.
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(HTRenderScreenToTestImage("software-update-install-tonight-passcode", 2));

    typeOnKeypad(pad, "1234");
    if (alert->isShowingTermsAndConditions())
        tapTermsButton(*alert, "SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    EXPECT_TRUE(manager()->hasKeybag());
    EXPECT_TRUE(manager()->keybagIsForUnattendedInstall());
    EXPECT_EQ(controller()->trackedOperation(), alert->installOperation());
}

// Installing now, the passcode page keeps its own prompt and has no subtitle.
TEST_F(HTSoftwareUpdateAlertsTest, InstallNowPasscodePageHasNoSubtitle)
{
    auto alert = installNowWithPasscode("1234");
    ASSERT_TRUE(alert);
    EXPECT_FALSE(std::dynamic_pointer_cast<HTInstallTonightPasscodeEntryAlertView>(alert->display()));
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(passcodeViewOf(alert));
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->subtitleLabel()->isHidden());
}

// An update's prompt stays over a full-screen alert that comes up instead of waiting behind it.
TEST_F(HTSoftwareUpdateAlertsTest, InstallPromptStaysOverAFullScreenAlert)
{
    bootShell();
    downloadManually();
    auto install = shown<HTSoftwareUpdateInstallAlertItem>();
    ASSERT_TRUE(install);
    ASSERT_EQ(alerts()->visibleAlertItem(), install);
    auto fullScreen = std::make_shared<HTSoftwareUpdateAuthenticationAlertViewController>("terms", HTSoftwareUpdateInstallTypeNow, nullptr);
    ASSERT_TRUE(HTWorkspaceActivateAlert(fullScreen));
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), fullScreen);
    EXPECT_EQ(alerts()->visibleAlertItem(), install);
    EXPECT_TRUE(alerts()->pendingAlertItems().empty());
}
