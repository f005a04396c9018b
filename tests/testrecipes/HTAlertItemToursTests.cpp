#include "testrecipes/HTTestRecipeTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "alerts/HTStewardLockScreenDismissOnlyAlertItem.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "device/HTLowPowerAlertItem.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenManager.h"
#include "osupdate/OUSimulatedManager.h"
#include "postwall/POBulletin.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "support/HTTestImages.h"
#include "telephony/HTCallPermissionAlertItem.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "testrecipes/HTAlertItemTourRecipe.h"
#include "toolkit/PWAlertView.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

class HTAlertItemToursTest : public HTTestRecipeTestCase {
protected:
    std::shared_ptr<HTAlertItem> current() const
    {
        auto tour = activeRecipe<HTAlertItemTourRecipe>();
        return tour ? tour->currentItem() : nullptr;
    }
    // Volume down, then up: the next item of the tour.
    std::shared_ptr<HTAlertItem> next()
    {
        volumeDown();
        volumeUp();
        return current();
    }
    static std::string reminderTitle(const std::shared_ptr<HTAlertItem>& item)
    {
        auto modal = std::dynamic_pointer_cast<HTBulletinModalAlert>(item);
        const std::string title = modal && modal->bulletin() ? modal->bulletin()->title() : "";
        return title.starts_with("Reminder #") ? title : "";
    }
    static bool isAllDone(const std::shared_ptr<HTAlertItem>& item)
    {
        auto done = std::dynamic_pointer_cast<HTDismissOnlyAlertItem>(item);
        return done && done->title() == "All Done";
    }
};

} // namespace

// A fresh omnibus tour starts with the low-power item (level 5); a second volume up shows it
// again without moving on; the software-update items follow.
TEST_F(HTAlertItemToursTest, OmnibusStartsWithLowPower)
{
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    auto first = std::dynamic_pointer_cast<HTLowPowerAlertItem>(current());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->talkLevel(), 5u);
    EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), first);
    volumeUp();
    EXPECT_EQ(current(), first);
    EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), first);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSoftwareUpdateAvailableAlertItem>(next()));
}

// Steps 1-6 show the update alerts for a fake update named after the running system, on a
// device with nothing to install; the tour then goes on to the language-change item.
TEST_F(HTAlertItemToursTest, OmnibusShowsTheUpdateAlertsForAFakeUpdate)
{
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    struct Step {
        const char* name;
        std::function<bool(const std::shared_ptr<HTAlertItem>&)> isKind;
    };
    auto kind = []<typename T>(std::type_identity<T>) {
        return [](const std::shared_ptr<HTAlertItem>& item) { return std::dynamic_pointer_cast<T>(item) != nullptr; };
    };
    const std::vector<Step> steps = {
        {"available", kind(std::type_identity<HTSoftwareUpdateAvailableAlertItem>())},
        {"download failed", kind(std::type_identity<HTSoftwareUpdateDownloadFailedAlertItem>())},
        {"install", kind(std::type_identity<HTSoftwareUpdateInstallAlertItem>())},
        {"unable to install", kind(std::type_identity<HTSoftwareUpdateUnableToInstallAlertItem>())},
        {"verification failed", kind(std::type_identity<HTSoftwareUpdateVerificationFailedAlertItem>())},
        {"verifying", kind(std::type_identity<HTSoftwareUpdateVerifyingUpdateAlertItem>())},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto item = std::dynamic_pointer_cast<HTBaseSoftwareUpdateAlertItem>(next());
        ASSERT_TRUE(item);
        EXPECT_TRUE(step.isKind(item));
        EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), item);
        ASSERT_TRUE(item->descriptor());
        EXPECT_EQ(item->descriptor()->humanReadableUpdateName(), "Kestra");
        EXPECT_EQ(item->descriptor()->productVersion(), DQCopyAnswer("ProductVersion").stringValue());
        EXPECT_EQ(item->descriptor()->productBuildVersion(), DQCopyAnswer("BuildVersion").stringValue());
        EXPECT_EQ(item->descriptor()->termsText(), "hello, here's a fake terms and conditions sheet");
        EXPECT_EQ(item->descriptor()->installationSize(), 16777216u);
        EXPECT_EQ(item->descriptor()->publisher(), "Varnel");
        EXPECT_EQ(item->descriptor()->productSystemName(), "Kestra");
        EXPECT_EQ(item->descriptor()->downloadSize(), 209715200u);
        EXPECT_EQ(item->descriptor()->preparationSize(), 209715200u);
        EXPECT_EQ(item->descriptor()->updateType(), 1);
        EXPECT_TRUE(item->descriptor()->isDownloadable());
        EXPECT_FALSE(item->descriptor()->isDownloadableOverCellular());
        if (auto install = std::dynamic_pointer_cast<HTSoftwareUpdateInstallAlertItem>(item)) {
            EXPECT_EQ(install->style(), HTSoftwareUpdateInstallAlertStyleInstallWithCountdown);
            EXPECT_FALSE(install->tryTonightOperation());
            advance(0.5);
            runUntilIdle();
            HTRenderScreenToTestImage("omnibus-tour-install-alert", 1.0);
        }
    }
    auto language = std::dynamic_pointer_cast<HTStewardLockScreenDismissOnlyAlertItem>(next());
    ASSERT_TRUE(language);
    EXPECT_EQ(language->title(), "Setting Language…");
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("omnibus-tour-language-notice", 1.0);
    EXPECT_EQ(OUSimulatedManager::sharedInstance()->installsStarted(), 0u);
}

namespace {

// A device whose user prefers French, with the shell's French texts.
class HTFrenchAlertItemToursTest : public HTAlertItemToursTest {
protected:
    void prepareDevice() override
    {
        writePlist("/home/Library/Preferences/.GlobalPreferences.plist", FNValue::dictionary({{"VarnelLanguages", FNValue::array({"fr"})}}));
        writePlist("/System/Library/Hearth.app/fr.lproj/Hearth.strings", FNValue::dictionary({{"SETTING_LANGUAGE", "Changement de langue…"}}));
    }
};

} // namespace

// The language-change notice of step 7 speaks the language the device switches to.
TEST_F(HTFrenchAlertItemToursTest, OmnibusLanguageNoticeInTheNewLanguage)
{
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    std::shared_ptr<HTStewardLockScreenDismissOnlyAlertItem> language;
    for (int step = 1; step <= 7; ++step)
        language = std::dynamic_pointer_cast<HTStewardLockScreenDismissOnlyAlertItem>(next());
    ASSERT_TRUE(language);
    EXPECT_EQ(language->title(), "Changement de langue…");
}

// The reminder of step 8 is numbered by the counter: #9 on the first turn, #75 on the second;
// after "All Done" the tour starts again with the low-power item, and a new instance goes on
// where the last one stopped.
TEST_F(HTAlertItemToursTest, OmnibusNumbersRemindersAndWraps)
{
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    std::vector<std::string> reminders;
    int allDone = 0;
    for (int press = 0; press < 140 && reminders.size() < 2; ++press) {
        auto item = next();
        ASSERT_TRUE(item);
        if (!reminderTitle(item).empty())
            reminders.push_back(reminderTitle(item));
        if (isAllDone(item)) {
            ++allDone;
            EXPECT_TRUE(std::dynamic_pointer_cast<HTLowPowerAlertItem>(next()));
        }
    }
    EXPECT_EQ(reminders, (std::vector<std::string>{"Reminder #9", "Reminder #75"}));
    EXPECT_EQ(allDone, 1);

    volumeDown();
    choose("none");
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    EXPECT_TRUE(current());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTLowPowerAlertItem>(current()));
}

// After the mail bulletin the tour asks twice for a call the trip planner wants placed through
// the phone application, once for a number and once for a web address; then the carrier notice.
TEST_F(HTAlertItemToursTest, OmnibusAsksForCallPermissionForANumberAndAnAddress)
{
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    std::shared_ptr<HTAlertItem> item = current();
    for (int press = 0; press < 12 && !std::dynamic_pointer_cast<HTCallPermissionAlertItem>(item); ++press)
        item = next();
    struct Expected {
        const char* url;
        const char* title;
    };
    const Expected expected[] = {{"telprompt:4085550123", "(408) 555-0123"}, {"http://www.example.com", "www.example.com"}};
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.url);
        auto call = std::dynamic_pointer_cast<HTCallPermissionAlertItem>(item);
        ASSERT_TRUE(call);
        EXPECT_EQ(call->url(), want.url);
        ASSERT_TRUE(call->applicationHandlingURL());
        EXPECT_EQ(call->applicationHandlingURL(), HTApplicationController::sharedInstance()->mobilePhone());
        EXPECT_EQ(call->sender(), std::optional<std::string>("com.varnel.trekker"));
        EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), call);
        ASSERT_TRUE(call->alertSheet());
        EXPECT_EQ(call->alertSheet()->title(), want.title);
        item = next();
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCarrierDebuggingAlert>(item));
}

// While locked, items that may not show on the lock screen are passed over: the low-power item
// and the first two update notices are skipped, the counting-down install prompt may show.
TEST_F(HTAlertItemToursTest, LockedToursSkipWhatTheLockScreenHides)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    choose("HTOmnibusAlertItemTestRecipe");
    volumeUp();
    auto item = current();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->shouldShowInLockScreen());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSoftwareUpdateInstallAlertItem>(item));
    for (int press = 0; press < 20; ++press)
        EXPECT_TRUE(next()->shouldShowInLockScreen());
}

// The external frameworks are not on the device: every one of their steps is passed over, so
// each turn shows "All Done" and starts again.
TEST_F(HTAlertItemToursTest, ExternalTourPassesOverAbsentFrameworks)
{
    choose("HTClientAlertItemTestRecipe");
    volumeUp();
    EXPECT_TRUE(isAllDone(current()));
    EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), current());
    EXPECT_TRUE(isAllDone(next()));
    EXPECT_TRUE(isAllDone(next()));
}
