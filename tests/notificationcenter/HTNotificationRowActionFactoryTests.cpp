/*
 * Checks which row actions are built for a bulletin, an alert item or a snoozed alarm, how their
 * buttons look and what their handlers report. A test fills a bulletin with actions for a layout,
 * asks the centre's or the lock screen's factory for the list, then inspects the buttons or runs
 * the handlers itself with an index path. Dismissal is expected last in a list, so it is reached
 * through back() and the bulletin's own actions by index from the front. Lock state, the contrast
 * setting and the class registry are shared state rather than arguments, so a test sets them
 * before it asks for the list.
 */
#include "compositing/LYLayer.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNUserDefaults.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationRowActionFactory.h"
#include "notificationcenter/HTTableViewCellActionButton.h"
#include "notificationcenter/HTTableViewCellDismissActionButton.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableViewRowAction.h"

#include <gtest/gtest.h>

namespace {

using Factory = HTNotificationRowActionFactory;

// A button class of the shell's own that a bulletin may name: it keeps the context it is given.
class HTTestContextActionButton : public HTTableViewCellActionButton, public HTBulletinContextReceiving {
public:
    // Keeps the value so that a test can read back through context_ what was handed to the button
    // while its row action was built.
    void setBulletinContext(const FNValue& context) override { context_ = context; }
    FNValue context_;
};

// An alert item whose answer about dismissal on the lock screen is fixed when it is made, so one
// test can put both answers to the factory.
class HTAllowingAlertItem : public HTAlertItem {
public:
    explicit HTAllowingAlertItem(bool allows) : allows_(allows) {}
    bool allowLockScreenDismissal() const override { return allows_; }
    const bool allows_;
};

// Boots the shell before each test and holds the helpers that build bulletins, take buttons out of
// row actions and change the shared settings.
class HTNotificationRowActionFactoryTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }

    // Makes actions numbered from 0: a count of 2 gives "action0" titled "Act 0" and "action1"
    // titled "Act 1". A count of 0 sets an empty list, which leaves dismissal as the only row
    // action. The bulletin gets no dismiss action and no context of its own.
    static std::shared_ptr<POBulletin> bulletinWithActions(std::size_t count)
    {
        auto bulletin = std::make_shared<POBulletin>();
        std::vector<std::shared_ptr<POAction>> actions;
        for (std::size_t index = 0; index < count; ++index)
            actions.push_back(POAction::actionWithIdentifierTitle("action" + std::to_string(index), "Act " + std::to_string(index)));
        // The actions are filed under layout 0. A list set later for layout 1 is looked at first,
        // as the colour test shows.
        bulletin->setSupplementaryActionsForLayout(std::move(actions), 0);
        return bulletin;
    }
    // The callback changes the action's own appearance in place, through a reference, so what it
    // sets is already there when the action is returned. Whatever it leaves alone keeps the title
    // "Custom" and the defaults.
    static std::shared_ptr<POAction> actionWithAppearance(std::function<void(POActionAppearance&)> setUp)
    {
        auto action = POAction::actionWithIdentifierTitle("custom", "Custom");
        setUp(*action->appearance());
        return action;
    }
    // Gives null when the row action carries another kind of button, so the same call serves to
    // find the dismiss button and to prove that a button is not one.
    static std::shared_ptr<HTTableViewCellDismissActionButton> dismissButtonOf(const std::shared_ptr<PWTableViewRowAction>& action)
    {
        return std::dynamic_pointer_cast<HTTableViewCellDismissActionButton>(action->button());
    }
    static std::shared_ptr<HTTableViewCellActionButton> titledButtonOf(const std::shared_ptr<PWTableViewRowAction>& action)
    {
        return std::dynamic_pointer_cast<HTTableViewCellActionButton>(action->button());
    }
    // Locks through the manager and lets the run loop drain before the state is read. The
    // assertion ends only this helper when it fails; the calling test records the failure and runs
    // on.
    static void lock()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        FNRunLoopTesting::runUntilIdleForTesting();
        ASSERT_TRUE(HTLockStateAggregator::sharedInstance()->hasAnyLockState());
    }
    static void setQuality(int quality) { HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey); }
    static void setEnhancedContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
    }
    // A missing colour on either side counts as different, so a button that was given no colour
    // fails the comparison, and two nulls do not pass as equal.
    static bool sameColor(const std::shared_ptr<PWColor>& a, const std::shared_ptr<PWColor>& b)
    {
        return a && b && a->isEqual(b.get());
    }
};

} // namespace

// Five quick actions give the first three, in order, and the dismiss action last, at full width.
TEST_F(HTNotificationRowActionFactoryTest, FiveActionsGiveThreeAndDismiss)
{
    auto bulletin = bulletinWithActions(5);
    // Entries read "identifier@row": the handler is later run with the path {0, 7}, whose position
    // 1 is 7, so the first action is written as "action0@7".
    std::vector<std::string> chosen;
    auto actions = Factory::notificationCenterRowActionFactory()->rowActionsForBulletinIsFirstIsLastHandler(
        bulletin, true, true, [&](const std::shared_ptr<POAction>& action, const std::shared_ptr<FNIndexPath>& path) {
            chosen.push_back(action->identifier() + "@" + std::to_string(path->indexAtPosition(1)));
        });
    // The result is an optional list, and it is dereferenced from here on, so the test has to stop
    // if there is none. Three of the five actions plus dismissal make the 4 expected below.
    ASSERT_TRUE(actions.has_value());
    ASSERT_EQ(actions->size(), 4u);
    for (std::size_t index = 0; index < 3; ++index) {
        auto button = titledButtonOf((*actions)[index]);
        ASSERT_NE(button, nullptr) << index;
        EXPECT_EQ(button->titleForState(PWControlStateNormal), "Act " + std::to_string(index));
        EXPECT_EQ((*actions)[index]->style(), PWTableViewRowAction::Normal);
        // The title sits on the button, not on the row action, which stays untitled.
        EXPECT_FALSE((*actions)[index]->title().has_value());
    }
    auto dismiss = dismissButtonOf(actions->back());
    ASSERT_NE(dismiss, nullptr);
    // The width asked for is 0 and yet the full button width comes back, so the width is the
    // button's own choice; the height of 60 is passed through.
    EXPECT_EQ(dismiss->sizeThatFits({0, 60}), (FNSize{HTBulletinCellButtonWidth, 60}));

    // Running the handlers in list order shows that each one is bound to its own action and
    // forwards the path it receives. The bulletin has no dismiss action of its own, so the
    // dismissal arrives with an empty identifier and is written as "@7".
    const auto path = FNIndexPath::indexPathWithIndexes({0, 7});
    for (const auto& action : *actions)
        action->handler()(action, path);
    EXPECT_EQ(chosen, (std::vector<std::string>{"action0@7", "action1@7", "action2@7", "@7"}));
}

// Privacy: while any lock state is set, a bulletin that hides its message offers dismissal only;
// that lonely button is narrow in the centre and full width on the lock screen.
TEST_F(HTNotificationRowActionFactoryTest, PrivacyLeavesDismissOnly)
{
    struct Case {
        const char* name;
        bool locked, suppresses, lockScreen;
        std::size_t count;
        double dismissWidth;
    };
    // The unlocked rows have to come first: the loop locks the phone at the first locked row and
    // never unlocks it again. A count of 3 is the two actions plus dismissal; a count of 1 is
    // dismissal alone.
    const Case cases[] = {
        {"unlocked, private, centre", false, true, false, 3, HTBulletinCellButtonWidth},
        {"unlocked, private, lock screen", false, true, true, 3, HTBulletinCellButtonWidth},
        {"locked, not private, centre", true, false, false, 3, HTBulletinCellButtonWidth},
        {"locked, private, centre", true, true, false, 1, HTTableViewCellDismissActionButton::kNarrowWidth},
        {"locked, private, lock screen", true, true, true, 1, HTBulletinCellButtonWidth},
    };
    bool locked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.locked && !locked) {
            lock();
            locked = true;
        }
        auto bulletin = bulletinWithActions(2);
        bulletin->setSuppressesMessageForPrivacy(c.suppresses);
        auto factory = c.lockScreen ? Factory::lockScreenRowActionFactory() : Factory::notificationCenterRowActionFactory();
        // The predicate needs both conditions: a private bulletin on an unlocked phone keeps its
        // actions, and so does an ordinary one on a locked phone.
        EXPECT_EQ(Factory::shouldSuppressSupplementaryActionsForPrivacy(bulletin), c.locked && c.suppresses);
        // No handler is run in this test, so none is passed. The row is given as neither first nor
        // last, which keeps its position the same in all cases.
        auto actions = factory->rowActionsForBulletinIsFirstIsLastHandler(bulletin, false, false, nullptr);
        ASSERT_TRUE(actions.has_value());
        ASSERT_EQ(actions->size(), c.count);
        // Only the fourth case expects the narrow width. The lock screen's lonely button in the
        // fifth is full width, so being alone is not enough to make it narrow.
        EXPECT_EQ(dismissButtonOf(actions->back())->sizeThatFits({0, 44}).width, c.dismissWidth);
    }
}

// Styles: the first plain action is primary (blue), a later one secondary (the separator class's
// colour blended with its mode, or clear with enhanced contrast); a destructive one is red and
// never custom; a colour or a button class of its own makes it custom.
TEST_F(HTNotificationRowActionFactoryTest, ActionStylesAndColours)
{
    struct Case {
        const char* name;
        int appearanceStyle;
        bool color, viewClass, primaryExists;
        int style;
    };
    // The order of the tests matters: destructive wins over a colour of its own, while a colour or
    // a button class wins over primary even when no primary exists yet. An appearance style that
    // is neither 0 nor 1 is custom without either.
    const Case cases[] = {
        {"plain first", 0, false, false, false, Factory::Primary},
        {"plain after a primary", 0, false, false, true, Factory::Secondary},
        {"destructive", 1, false, false, false, Factory::Destructive},
        {"destructive with a colour", 1, true, false, true, Factory::Destructive},
        {"own colour", 0, true, false, false, Factory::Custom},
        {"own button class", 0, false, true, false, Factory::Custom},
        {"other style", 2, false, false, false, Factory::Custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto appearance = POActionAppearance::appearanceWithTitle("Go");
        appearance->setStyle(c.appearanceStyle);
        if (c.color)
            appearance->setColor(POColor{0.2, 0.6, 0.4, 1});
        if (c.viewClass)
            appearance->setViewClassName("HTNoSuchButton");
        EXPECT_EQ(Factory::_actionButtonStyleForAppearancePrimaryActionExists(appearance, c.primaryExists), c.style);
    }
    EXPECT_EQ(Factory::_tableViewStyleForBulletinActionStyle(Factory::Destructive), 1);
    EXPECT_EQ(Factory::_tableViewStyleForBulletinActionStyle(Factory::Primary), 2);

    // The colours the buttons get, built through the centre's factory.
    for (bool contrast : {false, true}) {
        SCOPED_TRACE(contrast ? "enhanced contrast" : "plain contrast");
        // The setting is written before the bulletin's buttons are built, so both passes build
        // their buttons anew under the contrast they check.
        setEnhancedContrast(contrast);
        auto bulletin = std::make_shared<POBulletin>();
        auto red = actionWithAppearance([](POActionAppearance& a) { a.setStyle(1); });
        auto green = actionWithAppearance([](POActionAppearance& a) { a.setColor(POColor{0, 1, 0, 1}); });
        // One action for each style, in order: "Reply" is the first plain one and becomes primary,
        // "Later" follows a primary and becomes secondary, and the red one is destructive. With
        // dismissal that makes 4.
        bulletin->setSupplementaryActionsForLayout({POAction::actionWithIdentifierTitle("a", "Reply"),
                                                    POAction::actionWithIdentifierTitle("b", "Later"), red},
                                                   0);
        auto factory = Factory::notificationCenterRowActionFactory();
        auto actions = *factory->rowActionsForBulletinIsFirstIsLastHandler(bulletin, false, false, nullptr);
        ASSERT_EQ(actions.size(), 4u);
        EXPECT_TRUE(sameColor(actions[0]->button()->backgroundColor(), PWColor::systemBlueColor()));
        auto secondary = titledButtonOf(actions[1]);
        ASSERT_NE(secondary->backgroundView(), nullptr);
        // The secondary button itself stays clear in both passes; its colour is carried by the
        // background view behind it, which is why that view must exist. Contrast changes that
        // view's colour but not its blend mode.
        EXPECT_TRUE(sameColor(secondary->backgroundColor(), PWColor::clearColor()));
        EXPECT_TRUE(sameColor(secondary->backgroundView()->backgroundColor(),
                              contrast ? PWColor::clearColor() : factory->separatorClass().color()));
        EXPECT_EQ(secondary->backgroundView()->backdropOverlayBlendMode(), factory->separatorClass().blendMode());
        EXPECT_TRUE(sameColor(actions[2]->button()->backgroundColor(), PWColor::systemRedColor()));
        EXPECT_EQ(actions[2]->button()->actionButtonStyle(), 1);

        // The three actions of layout 0 are still set on the bulletin. A result of 2, the green
        // one and dismissal, shows that the layout 1 list replaces them and is not added to them,
        // which would give 5.
        bulletin->setSupplementaryActionsForLayout({green}, 1);
        auto minimal = *factory->rowActionsForBulletinIsFirstIsLastHandler(bulletin, false, false, nullptr);
        ASSERT_EQ(minimal.size(), 2u) << "the minimal layout's actions come first";
        EXPECT_TRUE(sameColor(minimal[0]->button()->backgroundColor(), PWColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1)));
    }
}

// Dismiss buttons: in the centre they are separated from each other and not at the ends; on the
// lock screen everywhere, with the lock screen's own separators.
TEST_F(HTNotificationRowActionFactoryTest, DismissSeparatorsByRow)
{
    struct Case {
        const char* name;
        bool lockScreen, first, last;
        bool top, bottom;
    };
    // In the centre a button never draws a top separator and draws a bottom one unless it is last.
    // On the lock screen the bottom one is always drawn and the top one only on the first row, so
    // neighbouring rows do not draw the same line twice.
    const Case cases[] = {
        {"centre, first", false, true, false, false, true},   {"centre, middle", false, false, false, false, true},
        {"centre, last", false, false, true, false, false},   {"lock screen, first", true, true, false, true, true},
        {"lock screen, middle", true, false, false, false, true}, {"lock screen, last", true, false, true, false, true},
        {"lock screen, only", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto factory = c.lockScreen ? Factory::lockScreenRowActionFactory() : Factory::notificationCenterRowActionFactory();
        // A bulletin without actions leaves a single row action, so the separators looked at
        // belong to the dismiss button alone.
        auto actions = *factory->rowActionsForBulletinIsFirstIsLastHandler(bulletinWithActions(0), c.first, c.last, nullptr);
        auto button = dismissButtonOf(actions.back());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->drawsTopSeparator(), c.top);
        EXPECT_EQ(button->drawsBottomSeparator(), c.bottom);
        // The flag and the view have to agree: a separator that counts as drawn must have its
        // view, and one that is not drawn must have none.
        EXPECT_EQ(button->topSeparatorView() != nullptr, c.top);
        EXPECT_EQ(button->bottomSeparatorView() != nullptr, c.bottom);
        // Without a bottom separator, as on the centre's last row, there is no view whose class
        // could be checked.
        if (auto separator = button->bottomSeparatorView()) {
            EXPECT_EQ(std::dynamic_pointer_cast<HTLockScreenNotificationSeparatorView>(separator) != nullptr, c.lockScreen);
        }
    }
}

// Choosing dismissal runs in the background, removes the bulletin and needs no unlock; the
// bulletin's own dismiss action keeps what its sender set.
TEST_F(HTNotificationRowActionFactoryTest, DismissActionIsACopy)
{
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own dismiss action" : "none of its own");
        auto bulletin = bulletinWithActions(1);
        auto ownAction = POAction::actionWithIdentifierTitle("close", "Close");
        // Set to the opposite of what the chosen action must answer, so the check below proves
        // that the requirement was cleared on the copy and was not merely absent from the start.
        ownAction->setAuthenticationRequired(true);
        if (own)
            bulletin->setDismissAction(ownAction);
        std::shared_ptr<POAction> chosen;
        auto actions = *Factory::lockScreenRowActionFactory()->rowActionsForBulletinIsFirstIsLastHandler(
            bulletin, true, true, [&](const std::shared_ptr<POAction>& action, const auto&) { chosen = action; });
        // Dismissal is last, after the bulletin's one action, so back() reaches it. The handler
        // runs synchronously, and chosen is filled by the time it returns.
        actions.back()->handler()(actions.back(), FNIndexPath::indexPathWithIndexes({0, 0}));
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->activationMode(), POActionActivationModeBackground);
        EXPECT_TRUE(chosen->shouldDismissBulletin());
        EXPECT_FALSE(chosen->isAuthenticationRequired());
        // The copy keeps the sender's identifier, so "close" still names the action; with no
        // dismiss action set, the identifier is empty.
        EXPECT_EQ(chosen->identifier(), own ? "close" : "");
        EXPECT_NE(chosen, ownAction);
        // The changes made for dismissal must stay on the copy. Writing them to the sender's
        // object would turn its mode to background and drop its need for an unlock.
        EXPECT_EQ(ownAction->activationMode(), POActionActivationModeForeground);
        EXPECT_FALSE(ownAction->shouldDismissBulletin());
        EXPECT_TRUE(ownAction->isAuthenticationRequired());
    }
}

// A button class named by an appearance is made only when the shell registered it as an action
// button, and never the dismiss button's; it gets the bulletin's context.
TEST_F(HTNotificationRowActionFactoryTest, NamedButtonClassesResolveRegisteredOnesOnly)
{
    // Names are registered before any list is built, because the factory looks them up while it
    // makes the buttons. The dismiss button's class is registered on purpose, so that its refusal
    // cannot come from an unknown name; the plain object resolves but is no action button.
    FNClassRegistry::registerClass("HTTestContextActionButton", [] { return std::make_shared<HTTestContextActionButton>(); });
    FNClassRegistry::registerClass("HTTableViewCellDismissActionButton",
                                   [] { return std::make_shared<HTTableViewCellDismissActionButton>(); });
    FNClassRegistry::registerClass("HTTestPlainObject", [] { return std::make_shared<FNObject>(); });
    struct Case {
        const char* className;
        bool custom;
    };
    const Case cases[] = {
        {"HTTestContextActionButton", true},
        {"HTTableViewCellDismissActionButton", false},
        {"HTTestPlainObject", false},
        {"HTNowhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setContext(FNValue(std::string("thread-7")));
        // The lambda only lives for this call and runs within it, so capturing the loop's case by
        // reference is sound.
        bulletin->setSupplementaryActionsForLayout(
            {actionWithAppearance([&](POActionAppearance& a) { a.setViewClassName(std::string(c.className)); })}, 0);
        auto actions = *Factory::notificationCenterRowActionFactory()->rowActionsForBulletinIsFirstIsLastHandler(bulletin, false, false,
                                                                                                                 nullptr);
        ASSERT_EQ(actions.size(), 2u);
        const auto& button = actions[0]->button();
        // A refused name still gives a working button: an ordinary action button, not a dismiss
        // button, with the same title and the same style value of 2. Only the class differs, which
        // the cast below tells apart.
        EXPECT_EQ(dismissButtonOf(actions[0]), nullptr);
        ASSERT_NE(titledButtonOf(actions[0]), nullptr);
        EXPECT_EQ(button->actionButtonStyle(), 2);
        EXPECT_EQ(button->titleForState(PWControlStateNormal), "Custom");
        auto custom = std::dynamic_pointer_cast<HTTestContextActionButton>(button);
        EXPECT_EQ(custom != nullptr, c.custom);
        if (custom) {
            EXPECT_EQ(custom->context_.stringValue(), "thread-7");
        }
    }
}

// No bulletin, item or alarm gives no list; an action without an appearance is left out (and
// does not take the primary place); an item that may not be dismissed on the lock screen has no
// actions.
TEST_F(HTNotificationRowActionFactoryTest, MissingContentGivesNoList)
{
    auto factory = Factory::lockScreenRowActionFactory();
    // Missing content is told apart from an empty list: the optional itself has no value, so a
    // caller must test it before reading the list.
    EXPECT_FALSE(factory->rowActionsForBulletinIsFirstIsLastHandler(nullptr, true, true, nullptr).has_value());
    EXPECT_FALSE(factory->rowActionsForAlertItemIsFirstIsLastHandler(nullptr, true, true, nullptr).has_value());
    EXPECT_FALSE(factory->rowActionsForAlertItemIsFirstIsLastHandler(std::make_shared<HTAllowingAlertItem>(false), true, true, nullptr)
                     .has_value());
    EXPECT_FALSE(factory->rowActionsForSnoozedAlarmLocalNotificationIsFirstIsLastHandler(nullptr, true, true, nullptr).has_value());

    auto bulletin = bulletinWithActions(2);
    auto bare = POAction::action();
    // Replaces the two actions set by the helper for layout 0. The bare action comes first so that
    // it could take the primary place if it were counted before being dropped; "Reply" being blue
    // shows that it was not. One action and dismissal make 2.
    bulletin->setSupplementaryActionsForLayout({bare, POAction::actionWithIdentifierTitle("a", "Reply")}, 0);
    auto actions = *factory->rowActionsForBulletinIsFirstIsLastHandler(bulletin, true, true, nullptr);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(sameColor(actions[0]->button()->backgroundColor(), PWColor::systemBlueColor()));

    int dismissed = 0;
    // The alert item is asked for as the first row and the alarm as the last, and both lists get
    // the same treatment. Their callbacks take no arguments and share one counter, unlike a
    // bulletin's handler, which is told the action and the path.
    for (auto rows : {factory->rowActionsForAlertItemIsFirstIsLastHandler(std::make_shared<HTAllowingAlertItem>(true), true, false,
                                                                        [&] { ++dismissed; }),
                      factory->rowActionsForSnoozedAlarmLocalNotificationIsFirstIsLastHandler(std::make_shared<UESLocalNotification>("wake", std::nullopt), false, true,
                                                                                             [&] { ++dismissed; })}) {
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), 1u);
        auto button = dismissButtonOf(rows->front());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->sizeThatFits({0, 40}).width, HTBulletinCellButtonWidth);
        // A null path is enough here, since the callback for an item or an alarm has no use for a
        // row.
        rows->front()->handler()(rows->front(), nullptr);
    }
    // One call for each of the two lists: a handler that did nothing would leave 1, and one that
    // called back twice would give 3.
    EXPECT_EQ(dismissed, 2);
}
