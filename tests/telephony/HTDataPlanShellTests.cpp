#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "core/HTDefaults.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPClient.h"
#include "services/HTMachServices.h"
#include "support/HTAlertTaps.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "telephony/HTDataPlanActivationAlertItem.h"
#include "telephony/HTDataPlanCompletionAlertItem.h"
#include "telephony/HTDataPlanDisableAlertItem.h"
#include "telephony/HTDataPlanExpirationAlertItem.h"
#include "telephony/HTDataPlanFailureAlertItem.h"
#include "telephony/HTDataPlanUsageAlertItem.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYTelephonyCenter.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The demo phone sold with a data plan bought on the device, unlocked; the carrier's plan events
// come from the telephony daemon's centre.
class HTDataPlanShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        setDeviceAnswer("data-plan", true);
        HTUnlockedShellTestCase::SetUp();
    }
    void post(const char* name, FNValue::Dictionary info)
    {
        TYTelephonyCenterGetDefault()->postNotification(name, FNValue(std::move(info)));
        runUntilIdle();
        // The sheet comes in.
        advance(1.0);
        runUntilIdle();
    }
    void postUsage(FNValue::Dictionary info)
    {
        info.emplace(kTYCellularDataPlanStatusTypeKey, kTYCellularDataPlanUsageStatus);
        post(kTYCellularDataPlanStatusNotification, std::move(info));
    }
    static std::shared_ptr<HTAlertItemsController> queue() { return HTAlertItemsController::sharedInstance(); }
    template <class Item> static std::shared_ptr<Item> shown()
    {
        return std::dynamic_pointer_cast<Item>(queue()->visibleAlertItem());
    }
    void tap(const std::shared_ptr<HTAlertItem>& item, const char* key)
    {
        HTTapAlertButtonTitled(item->alertSheet(), HTAlertItem::localizedString(key));
        runTransitions();
    }
    static std::string text(const char* key) { return HTAlertItem::localizedString(key); }
    // The application launched and, as a networking application does, telling the shell it uses
    // cellular data.
    void launchUsingData(const std::string& bundleIdentifier)
    {
        launch(bundleIdentifier);
        auto pending = MPClient(process(bundleIdentifier)->auditToken())
                           .send(kHTMainServiceName, MPRequestBuilder(2000056).uint8(1).uint8(0).build());
        ASSERT_EQ(pending.sendResult, kMPSuccess);
        runUntilIdle();
        ASSERT_NE(app(bundleIdentifier)->dataUsage(), 0);
    }
    static long prompts() { return HTDefaults::localDefaults()->miscellaneousDefaults()->dataPlanActivationPromptCount(); }
};

} // namespace

// Usage reports: 750 of a 1000 bucket leaves a quarter, written as a percentage; a usage with no
// limit makes no alert; nearly all used reads empty. Tapping a button takes the alert away.
TEST_F(HTDataPlanShellTest, UsageReports)
{
    postUsage({{kTYCellularDataPlanUsageKey, 750}});
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanUsageAlertItem>());
    EXPECT_TRUE(log_.contains("Unsupported combination of usage values"));

    postUsage({{kTYCellularDataPlanUsageKey, 750}, {kTYCellularDataPlanBucketPlanSizeKey, 1000}});
    auto quarter = shown<HTDataPlanUsageAlertItem>();
    ASSERT_TRUE(quarter);
    EXPECT_DOUBLE_EQ(quarter->remainingPortion(), 0.25);
    EXPECT_EQ(quarter->alertSheet()->title(), text("DATA_PLAN_ADD_TITLE"));
    EXPECT_EQ(quarter->alertSheet()->message(),
              FNFormat(text("DATA_PLAN_ADD_LOW_BODY"), hearth()->formattedPercentStringForNumber(0.25)));
    tap(quarter, "DATA_PLAN_LATER");
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanUsageAlertItem>());

    // The timed plan's cap stands for a missing bucket.
    postUsage({{kTYCellularDataPlanUsageKey, 995}, {kTYCellularDataPlanTimedPlanUsageCapKey, 1000}});
    auto empty = shown<HTDataPlanUsageAlertItem>();
    ASSERT_TRUE(empty);
    EXPECT_NEAR(empty->remainingPortion(), 0.005, 1e-6);
    EXPECT_EQ(empty->alertSheet()->message(), text("DATA_PLAN_ADD_EMPTY_BODY"));
    tap(empty, "DATA_PLAN_NOW");
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanUsageAlertItem>());
}

// A plan ending in 150 s says 3 minutes; a later end replaces the alert; a past end, a renewing
// plan and an unknown status type show nothing.
TEST_F(HTDataPlanShellTest, ExpiryReports)
{
    postUsage({{kTYCellularDataPlanTimedPlanPeriodEndDateKey, FNDate::now().dateByAddingTimeInterval(150)}});
    auto soon = shown<HTDataPlanExpirationAlertItem>();
    ASSERT_TRUE(soon);
    EXPECT_EQ(soon->alertSheet()->message(),
              FNFormat(text("DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_MINUTES"), hearth()->formattedDecimalStringForNumber(3)));
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-data-plan-expiry", 2));

    postUsage({{kTYCellularDataPlanTimedPlanPeriodEndDateKey, FNDate::now().dateByAddingTimeInterval(90 * 60)}});
    ASSERT_EQ(queue()->alertItemsOfClass<HTDataPlanExpirationAlertItem>().size(), 1u);
    auto later = shown<HTDataPlanExpirationAlertItem>();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->alertSheet()->message(), text("DATA_PLAN_ADD_EXPIRATION_BODY_ONE_HOUR"));
    tap(later, "DATA_PLAN_LATER");

    postUsage({{kTYCellularDataPlanTimedPlanPeriodEndDateKey, FNDate::now().dateByAddingTimeInterval(-60)}});
    postUsage({{kTYCellularDataPlanAutorenewEnabledKey, true},
               {kTYCellularDataPlanTimedPlanPeriodEndDateKey, FNDate::now().dateByAddingTimeInterval(600)}});
    post(kTYCellularDataPlanStatusNotification, {{kTYCellularDataPlanStatusTypeKey, "refund"}});
    post(kTYCellularDataPlanStatusNotification, {});
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanExpirationAlertItem>());
}

// A failed activation prompts once per application since the lock; the stored count cycles 0, 1,
// 2, 0, and the third prompt's "Later" offers to turn the prompts off in the cellular settings.
TEST_F(HTDataPlanShellTest, ActivationPromptsCycle)
{
    ASSERT_EQ(prompts(), 0);
    const char* applications[] = {kNotes, kPuzzler, kMaps};
    for (int prompt = 0; prompt < 3; ++prompt) {
        SCOPED_TRACE(applications[prompt]);
        launchUsingData(applications[prompt]);
        post(kTYRegistrationCellularDataPlanActivateFailedNotification,
             {{kTYRegistrationCellularDataPlanAccountURL, "https://plans.example/account"}});
        auto item = shown<HTDataPlanActivationAlertItem>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->promptToDisable(), prompt == 2);
        EXPECT_EQ(item->alertSheet()->message(), text("DATA_PLAN_ADD_EMPTY_BODY"));
        EXPECT_EQ(prompts(), prompt == 2 ? 0 : prompt + 1);
        if (prompt == 0) {
            // Once over an application until the next lock.
            post(kTYRegistrationCellularDataPlanActivateFailedNotification, {});
            EXPECT_EQ(queue()->alertItemsOfClass<HTDataPlanActivationAlertItem>().size(), 1u);
            EXPECT_EQ(prompts(), 1);
        }
        tap(item, "DATA_PLAN_LATER");
        EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanActivationAlertItem>());
        EXPECT_EQ(queue()->hasAlertOfClass<HTDataPlanDisableAlertItem>(), prompt == 2);
    }
    advance(1.0);
    runUntilIdle();
    auto disable = shown<HTDataPlanDisableAlertItem>();
    ASSERT_TRUE(disable);
    EXPECT_EQ(disable->alertSheet()->title(), text("DATA_PLAN_DISABLE_TITLE"));
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-data-plan-disable", 2));
    tap(disable, "SETTINGS");
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanDisableAlertItem>());
    auto front = HTWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), "com.varnel.Preferences");
}

// A lock and unlock let the same application prompt again.
TEST_F(HTDataPlanShellTest, AnUnlockLetsAnApplicationPromptAgain)
{
    launchUsingData(kNotes);
    for (int lock = 0; lock < 2; ++lock) {
        SCOPED_TRACE(lock);
        post(kTYRegistrationCellularDataPlanActivateFailedNotification, {});
        auto item = shown<HTDataPlanActivationAlertItem>();
        ASSERT_TRUE(item);
        tap(item, "DATA_PLAN_LATER");
        post(kTYRegistrationCellularDataPlanActivateFailedNotification, {});
        EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanActivationAlertItem>()) << "once until the next lock";
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        ASSERT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));
    }
}

// On the home screen, or over an application that uses no network data, a failed activation
// prompts nothing.
TEST_F(HTDataPlanShellTest, NoPromptWithoutAnApplicationUsingData)
{
    post(kTYRegistrationCellularDataPlanActivateFailedNotification, {});
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanActivationAlertItem>());
    launch(kPuzzler);
    ASSERT_EQ(app(kPuzzler)->dataUsage(), 0);
    post(kTYRegistrationCellularDataPlanActivateFailedNotification, {});
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanActivationAlertItem>());
    EXPECT_EQ(prompts(), 0);
}

// The carrier's activation answer names the carrier of its bundle: a success shows the activated
// notice with its one OK, a failure offers to try again. A huge name is cut, and a name that looks
// like a format is shown as it stands.
TEST_F(HTDataPlanShellTest, ActivationAnswersNameTheCarrier)
{
    writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
               FNValue::dictionary({{"CarrierName", std::string(4000, 'c')}}));
    TYTelephonyCenterGetDefault()->postNotification(kTYCarrierSettingsNewCarrierNotification);
    post(kTYCellularDataPlanStatusNotification,
         {{kTYCellularDataPlanStatusTypeKey, kTYCellularDataPlanActivationStatus},
          {kTYCellularDataPlanActivationSuccessKey, true},
          {kTYRegistrationCellularDataPlanNewAccount, true}});
    auto completion = shown<HTDataPlanCompletionAlertItem>();
    ASSERT_TRUE(completion);
    ASSERT_TRUE(completion->carrierName());
    EXPECT_EQ(completion->carrierName()->size(), HTTelephonyMaximumNetworkNameLength);
    EXPECT_EQ(completion->alertSheet()->title(), text("DATA_PLAN_ACTIVATED_TITLE"));
    tap(completion, "OK");
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanCompletionAlertItem>());

    writePlist("/home/Library/Preferences/com.varnel.carrier.plist", FNValue::dictionary({{"CarrierName", "%@ %n Net"}}));
    TYTelephonyCenterGetDefault()->postNotification(kTYCarrierSettingsNewCarrierNotification);
    post(kTYCellularDataPlanStatusNotification, {{kTYCellularDataPlanStatusTypeKey, kTYCellularDataPlanActivationStatus}});
    auto failure = shown<HTDataPlanFailureAlertItem>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->alertSheet()->message(), FNFormat(text("DATA_PLAN_FAILED_UPDATE_FORMAT"), std::string("%@ %n Net")));
    EXPECT_NE(failure->alertSheet()->message().find("%@ %n Net"), std::string::npos);
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-data-plan-failed", 2));
    tap(failure, "DATA_PLAN_FAILED_TRY_LATER");
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanFailureAlertItem>());
}
