#include "bulletins/HTBulletinBannerController.h"
#include "support/HTTestLockState.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeEntryAlertView.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POServer.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestKeypad.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<POBulletin> itemBulletin(const std::string& identifier, const std::string& section = "com.varnel.Mailer")
{
    auto made = std::make_shared<POBulletin>();
    made->setBulletinID(identifier);
    made->setSectionID(section);
    made->setTitle("Ada Marsh");
    made->setMessage("Lunch at one?");
    made->setTopic("Mail");
    return made;
}

// The demo phone booted, its bulletin server running; bulletins are published to the banner and
// lock-screen feeds so clearing can be seen on the server.
class HTBulletinBannerItemTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    std::shared_ptr<POObserver> observer() const { return HTBulletinBannerController::sharedInstance()->observer(); }
    std::shared_ptr<POBulletin> published(const std::string& identifier)
    {
        auto made = itemBulletin(identifier);
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(made, HTBulletinFeedList | HTBulletinFeedLockScreen, false);
        return made;
    }
    std::shared_ptr<POAction> action(int activationMode, int behavior, bool authentication, bool* ran)
    {
        auto made = std::make_shared<POAction>();
        made->setIdentifier("act");
        made->setActivationMode(activationMode);
        made->setBehavior(behavior);
        made->setAuthenticationRequired(authentication);
        made->setShouldDismissBulletin(true);
        made->setBlock([ran](const std::shared_ptr<FNObject>&) { return *ran = true; });
        return made;
    }
};

struct TextCase {
    const char* name;
    bool privacy;
    bool loading;
    int folded;
    const char* format;
    const char* title;
    std::optional<std::string> message;
    std::optional<std::string> suppressed;
};

class HTBulletinBannerItemTextTest : public HTBulletinBannerItemTest, public testing::WithParamInterface<TextCase> {};

// What a banner says: the message, the topic in place of a message hidden for privacy, "Loading"
// while it loads, and for a folded item the count in the seed's format or the default one under
// the application's name.
TEST_P(HTBulletinBannerItemTextTest, SaysWhatItsBulletinsSay)
{
    const auto& c = GetParam();
    auto seed = itemBulletin("seed");
    seed->setSuppressesMessageForPrivacy(c.privacy);
    seed->setLoading(c.loading);
    if (c.format)
        seed->setMissedBannerDescriptionFormat(std::string(c.format));
    std::vector<std::shared_ptr<POBulletin>> more;
    for (int i = 0; i < c.folded; ++i)
        more.push_back(itemBulletin("more" + std::to_string(i)));
    auto item = HTBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(seed, more, observer());
    EXPECT_EQ(item->title(), c.title) << c.name;
    EXPECT_EQ(item->message(), c.message) << c.name;
    EXPECT_EQ(item->suppressedMessage(), c.suppressed) << c.name;
    EXPECT_EQ(item->showMessagePreview(), !c.privacy) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HTBulletinBannerItemTextTest,
    testing::Values(TextCase{"plain", false, false, 0, nullptr, "Ada Marsh", "Lunch at one?", std::nullopt},
                    TextCase{"private", true, false, 0, nullptr, "Ada Marsh", "Mail", "Lunch at one?"},
                    TextCase{"loading", false, true, 0, nullptr, "Ada Marsh", "Loading\u2026", std::nullopt},
                    TextCase{"private and loading", true, true, 0, nullptr, "Ada Marsh", "Mail", "Loading\u2026"},
                    TextCase{"folded", false, false, 3, nullptr, "Mail", "4 notifications from Mail", std::nullopt},
                    TextCase{"folded with a format", false, false, 3, "%@ new messages", "Mail", "4 new messages", std::nullopt}), TSParamName());

// A folded item offers no sub-actions; its default action launches the application whose icon
// shows, acknowledges every bulletin of it and clears the seed.
TEST_F(HTBulletinBannerItemTest, FoldedItemAcknowledgesAllAndOffersNoSubActions)
{
    auto seed = published("seed");
    auto reply = std::make_shared<POAction>();
    reply->setTitle(std::string("Reply"));
    seed->setSupplementaryActions({reply});
    std::vector<std::shared_ptr<POBulletin>> more{itemBulletin("b"), itemBulletin("c"), itemBulletin("d")};
    auto folded = HTBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(seed, more, observer());
    EXPECT_TRUE(folded->subActions().empty());
    EXPECT_TRUE(folded->subActionLabels().empty());
    EXPECT_EQ(HTBulletinBannerItem::itemWithBulletinAndObserver(seed, observer())->subActionLabels(),
              std::vector<std::string>{"Reply"});
    EXPECT_TRUE(folded->defaultActionWithContext(nullptr)(nullptr));
    std::vector<std::string> acknowledged;
    for (const auto& response : POServer::sharedInstance()->responses())
        acknowledged.push_back(response.bulletinID + " " + response.actionID);
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"seed acknowledge", "b acknowledge", "c acknowledge", "d acknowledge"}));
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("seed"), 0u);
}

// Unlocked, an action runs at once and clears its bulletin when it says so; one that keeps its
// bulletin leaves it; without any action nothing runs and nothing clears.
TEST_F(HTBulletinBannerItemTest, UnlockedActionsRunAndClearAsTheySay)
{
    bool ran = false;
    auto seed = published("seed");
    auto keeps = action(0, 0, true, &ran);
    keeps->setShouldDismissBulletin(false);
    seed->setDefaultAction(keeps);
    EXPECT_TRUE(HTBulletinBannerItem::itemWithBulletinAndObserver(seed, observer())->defaultActionWithContext(nullptr)(nullptr));
    EXPECT_TRUE(ran);
    EXPECT_NE(POServer::sharedInstance()->feedsOfBulletinWithID("seed"), 0u);
    seed->setDefaultAction(nullptr);
    EXPECT_FALSE(HTBulletinBannerItem::itemWithBulletinAndObserver(seed, observer())->defaultActionWithContext(nullptr)(nullptr));
    EXPECT_NE(POServer::sharedInstance()->feedsOfBulletinWithID("seed"), 0u);
}

// A demo phone with a passcode, booted passcode-locked.
class HTBulletinBannerItemLockedTest : public HTBulletinBannerItemTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    }
};

struct LockedCase {
    const char* name;
    int activationMode;
    int behavior;
    bool authentication;
    bool runsAtOnce;
};

class HTBulletinBannerItemLockedActionTest : public HTBulletinBannerItemLockedTest,
                                             public testing::WithParamInterface<LockedCase> {};

// On a passcode-locked device an action that comes to the front or needs authentication asks for
// the unlock first (the passcode alert comes up), whatever its behaviour; a cancelled entry runs
// nothing yet still clears the bulletin. A background action that needs no authentication runs
// at once.
TEST_P(HTBulletinBannerItemLockedActionTest, AsksForTheUnlockFirst)
{
    const auto& c = GetParam();
    bool ran = false;
    auto seed = published("seed");
    seed->setDefaultAction(action(c.activationMode, c.behavior, c.authentication, &ran));
    const bool answer = HTBulletinBannerItem::itemWithBulletinAndObserver(seed, observer())->defaultActionWithContext(nullptr)(nullptr);
    EXPECT_EQ(answer, c.runsAtOnce) << c.name;
    auto manager = HTLockScreenManager::sharedInstance();
    EXPECT_EQ(manager->passcodeEntryController() != nullptr, !c.runsAtOnce) << c.name;
    if (manager->passcodeEntryController()) {
        manager->cancelApplicationRequestedDeviceLockEntry();
        runTransitions();
    }
    EXPECT_EQ(ran, c.runsAtOnce) << c.name;
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("seed"), 0u) << c.name << ": cleared either way";
}

// The right passcode typed on the alert an action asked for runs the action.
TEST_F(HTBulletinBannerItemLockedTest, TheRightPasscodeRunsTheAction)
{
    bool ran = false;
    auto seed = published("seed");
    seed->setDefaultAction(action(0, 0, false, &ran));
    EXPECT_FALSE(HTBulletinBannerItem::itemWithBulletinAndObserver(seed, observer())->defaultActionWithContext(nullptr)(nullptr));
    runTransitions();
    auto entry = HTLockScreenManager::sharedInstance()->passcodeEntryController();
    ASSERT_TRUE(entry);
    auto view = std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(entry->display());
    ASSERT_TRUE(view);
    HTTapKeypadDigits(std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeLockView()), "1234");
    advance(0.3);
    runTransitions();
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(ran);
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("seed"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HTBulletinBannerItemLockedActionTest,
                         testing::Values(LockedCase{"foreground", 0, 0, false, false},
                                         LockedCase{"background, authenticated", 1, 0, true, false},
                                         LockedCase{"text input, authenticated", 1, 1, true, false},
                                         LockedCase{"background", 1, 0, false, true},
                                         LockedCase{"text input in the background", 1, 1, false, true}), TSParamName());

} // namespace
