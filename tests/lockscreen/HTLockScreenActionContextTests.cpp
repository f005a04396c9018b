#include "applications/HTApplication.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNStringCompare.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "managedconfig/MNProfileConnection.h"
#include "payments/PYPaymentService.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class HTLockScreenActionContextTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::string text(const std::string& key)
    {
        return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
    }
    static std::shared_ptr<HTLockScreenActionContextFactory> factory() { return HTLockScreenActionContextFactory::sharedInstance(); }
    // An action whose block counts its runs.
    static std::shared_ptr<POAction> countingAction(const std::string& identifier, std::shared_ptr<int> runs)
    {
        auto action = POAction::actionWithIdentifierTitle(identifier, std::nullopt);
        action->setBlock([runs](const std::shared_ptr<FNObject>&) {
            ++*runs;
            return true;
        });
        return action;
    }
};

class HTLabelledAlertItem : public HTAlertItem {
public:
    std::optional<std::string> lockLabel() const override { return "slide to answer"; }
    std::optional<std::string> shortLockLabel() const override { return "answer"; }
    void performUnlockAction() override { ++performed; }
    int performed = 0;
};

} // namespace

// The labels a bulletin's context shows: the fallbacks unchanged in case, the verb filled into the
// format, lower-cased unless the bulletin keeps its case; a full label without a verb is ignored.
TEST_F(HTLockScreenActionContextTest, BulletinLabels)
{
    struct Case {
        const char* name;
        std::optional<std::string> verb, full;
        bool preserveCase;
        std::string lockLabel, shortLabel;
    };
    const Case cases[] = {
        {"no labels", std::nullopt, std::nullopt, false, text("REMOTE_NOTIFICATIONS_LOCK_LABEL"), text("VIEW")},
        {"full label only", std::nullopt, "Slide To Read", false, text("REMOTE_NOTIFICATIONS_LOCK_LABEL"), text("VIEW")},
        {"verb only", "Reply", std::nullopt, false, "slide to reply", "reply"},
        {"verb only, case kept", "Reply", std::nullopt, true, "slide to Reply", "Reply"},
        {"both", "Open", "Slide To Open It", false, "slide to open it", "open"},
        {"both, case kept", "Open", "Slide To Open It", true, "Slide To Open It", "Open"},
        {"accented verb", "\u00c9COUTER", std::nullopt, false, "slide to \u00e9couter", "\u00e9couter"},
    };
    ASSERT_EQ(text("VIEW"), "View");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setDefaultAction(countingAction("open", std::make_shared<int>()));
        bulletin->setUnlockActionLabel(c.verb);
        bulletin->setFullUnlockActionLabel(c.full);
        bulletin->setPreservesUnlockActionCase(c.preserveCase);
        auto context = factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, true);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->lockLabel(), c.lockLabel);
        EXPECT_EQ(context->shortLockLabel(), c.shortLabel);
        EXPECT_TRUE(context->hasCustomUnlockLabel());
        EXPECT_EQ(context->identifier(), "open");
        EXPECT_EQ(context->bulletin(), bulletin);
    }
}

// The flags follow the chosen action: a background action needs no unlock, a plug-in action keeps
// the lock screen, and one that may skip the passcode then runs without unlocking at all.
TEST_F(HTLockScreenActionContextTest, BulletinFlags)
{
    struct Case {
        const char* name;
        int mode;
        bool plugin, bypass, authentication;
        bool requiresUIUnlock, deactivate;
    };
    const Case cases[] = {
        {"foreground", POActionActivationModeForeground, false, false, false, true, true},
        {"foreground, bypass", POActionActivationModeForeground, false, true, false, true, true},
        {"background", POActionActivationModeBackground, false, false, true, false, false},
        {"background, bypass", POActionActivationModeBackground, false, true, false, false, false},
        {"plug-in", POActionActivationModeForeground, true, false, false, true, false},
        {"plug-in, bypass", POActionActivationModeForeground, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bulletin = std::make_shared<POBulletin>();
        auto action = countingAction("act", std::make_shared<int>());
        action->setActivationMode(c.mode);
        action->setPluginAction(c.plugin);
        action->setCanBypassPinLock(c.bypass);
        action->setAuthenticationRequired(c.authentication);
        bulletin->setDefaultAction(action);
        auto context = factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, true);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->requiresUIUnlock(), c.requiresUIUnlock);
        EXPECT_EQ(context->deactivateAwayController(), c.deactivate);
        EXPECT_EQ(context->canBypassPinLock(), c.bypass);
        EXPECT_EQ(context->requiresAuthentication(), c.authentication);
    }
}

// Plug-in actions barred, a plug-in default action gives way to the alternate one (its block and
// flags); a supplementary plug-in action, or plug-ins allowed, keeps the requested one.
TEST_F(HTLockScreenActionContextTest, BarredPluginDefaultActionYieldsTheAlternate)
{
    struct Case {
        const char* name;
        bool allowed, requestDefault;
        std::string identifier;
    };
    const Case cases[] = {
        {"barred, default", false, true, "alternate"},
        {"allowed, default", true, true, "plugin"},
        {"barred, other action", false, false, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = std::make_shared<int>(0);
        auto bulletin = std::make_shared<POBulletin>();
        auto plugin = countingAction("plugin", runs);
        plugin->setPluginAction(true);
        auto other = countingAction("other", runs);
        other->setPluginAction(true);
        auto alternate = countingAction("alternate", runs);
        alternate->setActivationMode(POActionActivationModeBackground);
        bulletin->setDefaultAction(plugin);
        bulletin->setAlternateAction(alternate);
        bool completed = false;
        auto context = factory()->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
            bulletin, c.requestDefault ? plugin : other, 1, c.allowed, nullptr, [&completed] { completed = true; });
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->identifier(), c.identifier);
        EXPECT_EQ(context->requiresUIUnlock(), c.identifier == "plugin" || c.identifier == "other");
        EXPECT_FALSE(context->deactivateAwayController());
        context->action()();
        EXPECT_EQ(*runs, 1);
        EXPECT_TRUE(completed);
    }
}

// No block for the action, no context; the bulletin is held weakly and may go first.
TEST_F(HTLockScreenActionContextTest, BulletinWithoutBlockGivesNothing)
{
    auto bulletin = std::make_shared<POBulletin>();
    EXPECT_EQ(factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, true), nullptr);
    bulletin->setDefaultAction(POAction::actionWithIdentifierTitle("empty", std::nullopt));
    EXPECT_EQ(factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, true), nullptr);
    // Barred plug-in default with no alternate: nothing to perform.
    auto plugin = countingAction("plugin", std::make_shared<int>());
    plugin->setPluginAction(true);
    bulletin->setDefaultAction(plugin);
    EXPECT_EQ(factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, false), nullptr);

    bulletin->setDefaultAction(countingAction("open", std::make_shared<int>()));
    auto context = factory()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(bulletin, 0, true);
    ASSERT_NE(context, nullptr);
    bulletin.reset();
    EXPECT_EQ(context->bulletin(), nullptr);
}

// The other sources: labels from the item or the fallbacks, and the unlock flags fixed per kind.
TEST_F(HTLockScreenActionContextTest, OtherSources)
{
    auto item = std::make_shared<HTLabelledAlertItem>();
    int requests = 0;
    struct Case {
        const char* name;
        std::shared_ptr<HTLockScreenActionContext> context;
        std::string lockLabel, shortLabel;
        bool custom;
    };
    const Case cases[] = {
        {"alert item", factory()->lockScreenActionContextForAlertItem(item), "slide to answer", "answer", true},
        {"widget", factory()->lockScreenActionContextForWidgetRequest([&requests] { ++requests; }),
         text("AWAY_LOCK_LABEL"), text("AWAY_LOCK_LABEL_SHORT"), false},
        {"activity", factory()->lockScreenActionContextForActivityBlock([&requests] { ++requests; }),
         text("AWAY_LOCK_LABEL"), text("AWAY_LOCK_LABEL_SHORT"), false},
        {"empty widget", factory()->lockScreenActionContextForWidgetRequest(nullptr), text("AWAY_LOCK_LABEL"),
         text("AWAY_LOCK_LABEL_SHORT"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.context, nullptr);
        EXPECT_EQ(c.context->lockLabel(), c.lockLabel);
        EXPECT_EQ(c.context->shortLockLabel(), c.shortLabel);
        EXPECT_EQ(c.context->hasCustomUnlockLabel(), c.custom);
        EXPECT_TRUE(c.context->requiresUIUnlock());
        EXPECT_TRUE(c.context->deactivateAwayController());
        EXPECT_FALSE(c.context->canBypassPinLock());
        EXPECT_FALSE(c.context->requiresAuthentication());
        EXPECT_EQ(c.context->bulletin(), nullptr);
        EXPECT_EQ(c.context->identifier(), "");
        c.context->action()();
    }
    EXPECT_EQ(item->performed, 1);
    EXPECT_EQ(requests, 2);
}

// A stored empty label is kept as the empty text and is not a custom one; no label answers the default.
TEST_F(HTLockScreenActionContextTest, StoredAndDefaultLabels)
{
    ASSERT_FALSE(text("AWAY_LOCK_LABEL").empty());
    HTLockScreenActionContext none(std::nullopt, std::nullopt, nullptr, "");
    EXPECT_EQ(none.lockLabel(), text("AWAY_LOCK_LABEL"));
    EXPECT_FALSE(none.hasCustomUnlockLabel());
    HTLockScreenActionContext empty(std::string(), std::string(), nullptr, "");
    EXPECT_EQ(empty.lockLabel(), "");
    EXPECT_EQ(empty.shortLockLabel(), "");
    EXPECT_FALSE(empty.hasCustomUnlockLabel());
}

// A pass card goes without the passcode only when the card allows it and the managed settings
// allow cards while locked; both it and a snoozed alarm show the verb lower-cased in the format.
TEST_F(HTLockScreenActionContextTest, CardAndSnoozedAlarmLabelsAndFlags)
{
    const std::string verb = FNLowercasedString(text("VIEW"));
    const std::string full = FNFormat(text("AWAY_LOCK_LABEL_FORMAT"), verb);
    struct Case {
        const char* name;
        bool requiresPasscode;
        FNValue cardsAllowed;
        bool bypass;
    };
    const Case cases[] = {
        {"card allows, setting allows", false, FNValue(true), true},
        {"card needs the passcode", true, FNValue(true), false},
        {"setting refuses", false, FNValue(false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(c.cardsAllowed, MNFeatureCardsWhileLockedAllowed);
        auto card = std::make_shared<HTSCardItem>();
        card->setRequiresPasscode(c.requiresPasscode);
        auto context = factory()->lockScreenActionContextForCardItem(card);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->lockLabel(), full);
        EXPECT_EQ(context->shortLockLabel(), verb);
        EXPECT_EQ(context->canBypassPinLock(), c.bypass);
        EXPECT_EQ(context->requiresUIUnlock(), !c.bypass);
        EXPECT_FALSE(context->deactivateAwayController());
    }
    auto alarm = factory()->lockScreenActionContextForSnoozedAlarmItem(nullptr);
    EXPECT_EQ(alarm->lockLabel(), full);
    EXPECT_EQ(alarm->shortLockLabel(), verb);
    EXPECT_TRUE(alarm->requiresUIUnlock());
    EXPECT_TRUE(alarm->deactivateAwayController());
    EXPECT_FALSE(alarm->canBypassPinLock());
}

// A card that asks for the contactless interface gets it for the pass at its seed index (none
// when the index is out of range) once the payment service can show it; without it nothing is
// presented.
TEST_F(HTLockScreenActionContextTest, CardActionPresentsTheContactlessInterface)
{
    struct Case {
        const char* name;
        bool available;
        long seedIndex;
        std::size_t presentations;
        std::optional<std::string> pass;
    };
    const Case cases[] = {
        {"second pass", true, 1, 1, "pass-b"},
        {"index out of range", true, 5, 2, std::nullopt},
        {"no contactless interface", false, 0, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PYPaymentService::setContactlessInterfaceAvailable(c.available);
        auto card = std::make_shared<HTSCardItem>();
        card->setBundleName("Passes");
        card->setUserInfo(FNValue::dictionary({{"useContactlessInterface", FNValue(true)},
                                               {"seedIndex", FNValue(c.seedIndex)},
                                               {"uniqueIDs", FNValue::array({FNValue("pass-a"), FNValue("pass-b")})}}));
        factory()->lockScreenActionContextForCardItem(card)->action()();
        const auto presented = PYPaymentService::presentations();
        ASSERT_EQ(presented.size(), c.presentations);
        EXPECT_EQ(presented.back().passUniqueIdentifier, c.pass);
        EXPECT_EQ(presented.back().source, 3);
    }
}

// A card that does not use the contactless interface shows its own lock-screen plug-in, which gets
// the card's information.
TEST_F(HTLockScreenActionContextTest, CardActionShowsTheCardsPlugin)
{
    HTTestPlugins bundles;
    bundles.installLockScreenPlugin("Passes");
    auto card = std::make_shared<HTSCardItem>();
    card->setBundleName("Passes");
    const FNValue info = FNValue::dictionary({{"pass", FNValue("pass-a")}});
    card->setUserInfo(info);
    factory()->lockScreenActionContextForCardItem(card)->action()();
    runTransitions();
    auto plugins = HTTestLockScreen()->pluginController();
    ASSERT_TRUE(plugins);
    EXPECT_EQ(plugins->activePluginBundleName(), "Passes");
    ASSERT_TRUE(bundles.made("Passes"));
    EXPECT_EQ(bundles.made("Passes")->activationContext(), info);
    EXPECT_TRUE(PYPaymentService::presentations().empty());
}

// The snoozed alarm's action opens the clock at its alarms.
TEST_F(HTLockScreenActionContextTest, SnoozedAlarmOpensTheClock)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    factory()->lockScreenActionContextForSnoozedAlarmItem(nullptr)->action()();
    runTransitions();
    auto front = HTWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), "com.varnel.clockapp");
}
