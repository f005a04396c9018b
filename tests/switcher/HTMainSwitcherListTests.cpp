/*
 * Runs the main switcher's view controller in an unlocked shell and compares the cards it lists,
 * and what quitting one leaves behind, with literal names. The parameterised cases share one path:
 * two applications are launched, the case's callback changes the world around the switcher, and
 * only then is the list gathered and read. The quit tests go on from there to the recents model,
 * the quit notification and the application itself. Much of the state sits in shared instances, so
 * the order of the calls is part of what each test sets up.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTDisplayItem.h"
#include "core/HTDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTSideAppState.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTMainSwitcherViewController.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A remote alert of the service, as the view service would hand it over.
std::shared_ptr<HTRemoteAlertAdapter> listedRemoteAlert(const std::string& service)
{
    // Only the service reaches the expected card names, as in RemoteAlert-com.example.a; the
    // second argument is the same for each alert here.
    return std::make_shared<HTRemoteAlertAdapter>(std::make_shared<HTSUIRemoteViewController>(service, "Alert"));
}

// The expected lists spell these identifiers out again, capital M in Maps included, and are
// compared letter by letter.
constexpr const char* kCardNotes = "com.varnel.notes";
constexpr const char* kCardMaps = "com.varnel.Maps";
constexpr const char* kCardCalculator = "com.varnel.calculator";

// The type becomes the first half of a card's name: "App" with the calculator's identifier is
// expected back as App-com.varnel.calculator.
std::shared_ptr<HTDisplayItem> cardItem(const std::string& type, const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(type, identifier);
}

// Keeps order and duplicates, so comparing the result with a literal list checks position and
// count as well as presence. The home card is given a fixed word in place of its own
// representation.
std::vector<std::string> cardNames(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->isHomeScreenDisplayItem() ? "Home" : item->uniqueStringRepresentation());
    return names;
}

// Services differ by name alone here, as the class name is fixed, so calling this twice with one
// name stands for a repeated registration.
void registerCardService(const std::string& name)
{
    HTAppSwitcherServiceManager::sharedInstance()->registerService(
        HTAppSwitcherService::switcherServiceWithNameViewServiceClassName(name, "PageController"));
}

} // namespace

// What the switcher lists after Notes and then Maps were used, with the world around it set up.
struct HTSwitcherCardsCase {
    // Ends up in the generated test's name, where GoogleTest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    // Called between the launches and the gathering of the list. Cases that touch only shared
    // managers take the switcher as an unnamed argument.
    std::function<void(HTMainSwitcherViewController&)> arrange;
    // Front card first, with the home card counted; the panning check relies on that count.
    std::vector<std::string> cards;
};

// GoogleTest finds this through the parameter type's namespace, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const HTSwitcherCardsCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

class HTMainSwitcherCardsTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<HTSwitcherCardsCase> {};

TEST_P(HTMainSwitcherCardsTest, CardsFollowTheirOrder)
{
    // The later launch is listed first, which is why Maps stands ahead of Notes in the expected
    // lists.
    launch(kCardNotes);
    launch(kCardMaps);
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    GetParam().arrange(*switcher);
    // The test never shows the switcher, so it has the list gathered itself. This must follow the
    // arranging, or the case's changes would come too late to be listed.
    switcher->_cacheAppList();
    // The length of the expected list also settles the panning check below: three cards in
    // HomeThenRecents allow it, while the two left in HiddenIconHasNoCard do not.
    EXPECT_EQ(cardNames(switcher->_displayItems()), GetParam().cards);
    // Panning towards a next card needs one beyond the home card and the current one.
    EXPECT_EQ(switcher->canTransitionWithTranslation(), GetParam().cards.size() > 2);
}

// The first case changes nothing and is the baseline; the others add, move or remove cards
// relative to its three.
INSTANTIATE_TEST_SUITE_P(
    Cards, HTMainSwitcherCardsTest,
    testing::Values(
        HTSwitcherCardsCase{"HomeThenRecents", [](auto&) {}, {"Home", "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"DeckListsServicesAfterHome", [](auto&) { registerCardService("com.example.music"); },
                            {"Home", "SwitcherService-com.example.music", "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"ClassicListsServicesFirst",
                            [](auto&) {
                                // Style 0 moves the service's card ahead of Home; the cases that
                                // leave the style alone expect it behind.
                                HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
                                registerCardService("com.example.music");
                            },
                            {"SwitcherService-com.example.music", "Home", "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"ServiceRegisteredTwiceIsOneCard",
                            [](auto&) {
                                registerCardService("com.example.music");
                                registerCardService("com.example.music");
                            },
                            {"Home", "SwitcherService-com.example.music", "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"PlaceholderThenAlertsLatestFirst",
                            [](auto&) {
                                // Alert a is added before b and comes out behind it, and the
                                // placeholder leads both. All three stay between Home and the
                                // applications.
                                auto alerts = HTAppSwitcherRemoteAlertManager::sharedInstance();
                                alerts->addRemoteAlert(listedRemoteAlert("com.example.a"));
                                alerts->addRemoteAlert(listedRemoteAlert("com.example.b"));
                                alerts->addPlaceholderForIdentifier("com.example.p");
                            },
                            {"Home", "RemoteAlert-com.example.p", "RemoteAlert-com.example.b", "RemoteAlert-com.example.a",
                             "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"UnlistedReturnToAppHasACardAheadOfTheRecents",
                            [](HTMainSwitcherViewController& switcher) {
                                // Calculator is not launched by this test, so its card can come
                                // only from being the item to return to. It lands behind the
                                // service and ahead of Maps.
                                registerCardService("com.example.music");
                                switcher.setReturnToDisplayItem(cardItem("App", kCardCalculator));
                            },
                            {"Home", "SwitcherService-com.example.music", "App-com.varnel.calculator", "App-com.varnel.Maps",
                             "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"ReturnToServiceIsNotListedTwice",
                            [](HTMainSwitcherViewController& switcher) {
                                // The item to return to is already covered by the service's own
                                // card, so four cards are expected and not five.
                                registerCardService("com.example.music");
                                switcher.setReturnToDisplayItem(cardItem("SwitcherService", "com.example.music"));
                            },
                            {"Home", "SwitcherService-com.example.music", "App-com.varnel.Maps", "App-com.varnel.notes"}},
        HTSwitcherCardsCase{"HiddenIconHasNoCard",
                            [](auto&) {
                                // The application's identifier serves as the tag to hide. Notes is
                                // not quit here; hiding its icon is enough to drop the card.
                                HTIconController::sharedInstance()->model()->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {kCardNotes});
                            },
                            {"Home", "App-com.varnel.Maps"}},
        HTSwitcherCardsCase{"ReturnToSideAppHasNoCard",
                            [](HTMainSwitcherViewController& switcher) { switcher._setReturnToSideDisplayItem(cardItem("App", kCardNotes)); },
                            {"Home", "App-com.varnel.Maps"}}),
    [](const testing::TestParamInfo<HTSwitcherCardsCase>& info) { return std::string(info.param.name); });

// Deleting the card of the application the switcher would return to sends the switcher home,
// forgets the application, tells others it was quit and ends it as quit from the switcher.
class HTMainSwitcherQuitTest : public HTUnlockedShellTestCase {};

TEST_F(HTMainSwitcherQuitTest, QuittingTheReturnToCardGoesHome)
{
    launch(kCardNotes);
    launch(kCardMaps);
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    // Both return-to items are filled so that the checks after the quit can see them change.
    // Calculator need not run for this, as it only has to be something other than null.
    switcher->setReturnToDisplayItem(cardItem("App", kCardMaps));
    switcher->_setReturnToSideDisplayItem(cardItem("App", kCardCalculator));
    switcher->_cacheAppList();
    // Declared ahead of the observation because the callback writes to it by reference, so the
    // list must outlive the callback.
    std::vector<FNValue> quits;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAppSwitcherQuitAppNotification, nullptr, nullptr, [&](const auto& notification) { quits.push_back(notification->userInfo()); });
    // Held across the quit so that the flag and the running state are read from the same
    // application object afterwards.
    auto maps = app(kCardMaps);
    ASSERT_TRUE(maps->isRunning());
    ASSERT_TRUE(switcher->switcherContentControllerCanDeleteItem(cardItem("App", kCardMaps)));
    switcher->_quitAppRepresentedByDisplayItemForReason(cardItem("App", kCardMaps), 1);
    // The checks down to the deactivation flag come before any transition is run: the call itself
    // must already have changed all of this. Only the end of the application is looked for after
    // the transitions.
    EXPECT_TRUE(switcher->_returnToDisplayItem()->isHomeScreenDisplayItem());
    EXPECT_EQ(switcher->_returnToSideDisplayItem(), nullptr);
    // The list is not gathered again by the test, so the quit has to take the card out itself.
    EXPECT_EQ(cardNames(switcher->_displayItems()), (std::vector<std::string>{"Home", "App-com.varnel.notes"}));
    EXPECT_EQ(cardNames(HTAppSwitcherModel::sharedInstance()->commandTabDisplayItems()), (std::vector<std::string>{"App-com.varnel.notes"}));
    // Exactly one notification is wanted, and the check must stop the test on failure since the
    // next line reads the first entry.
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0][HTAppSwitcherQuitAppBundleIdentifierKey], FNValue(kCardMaps));
    EXPECT_TRUE(maps->flagForDeactivationSetting(HTDeactivationSettingAppForceQuitFromSwitcher) == GWSettingFlagYes);
    runTransitions();
    EXPECT_FALSE(maps->isRunning());
    // Guards against a quit that reaches further than the one card.
    EXPECT_TRUE(app(kCardNotes)->isRunning());
}

// Which cards the user may delete: not those of other processes or suggestions; the home card
// only when the shell may be restarted from it.
TEST_F(HTMainSwitcherQuitTest, DeletableCards)
{
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    // Nothing is launched, so the answer cannot depend on a running application. The type decides:
    // Maps is refused as a CarryoverApp, though the test above may delete it as an App.
    const std::vector<std::pair<std::shared_ptr<HTDisplayItem>, bool>> cases = {
        {cardItem("App", kCardNotes), true},
        {cardItem("WebApp", "clip"), true},
        {cardItem("SwitcherService", "com.example.music"), false},
        {cardItem("RemoteAlert", "com.example.call"), false},
        {cardItem("CarryoverApp", kCardMaps), false},
        {HTDisplayItem::homeScreenDisplayItem(), false},
    };
    for (const auto& [item, deletable] : cases)
        EXPECT_EQ(switcher->switcherContentControllerCanDeleteItem(item), deletable) << item->uniqueStringRepresentation();
    // Switched on only after the table, which expects the home card to be refused while the
    // default is untouched.
    HTDefaults::localDefaults()->appSwitcherDefaults()->setHearthKillable(true);
    EXPECT_TRUE(switcher->switcherContentControllerCanDeleteItem(HTDisplayItem::homeScreenDisplayItem()));
}

// Quitting the pinned side application keeps it in the recents with role 5: out of the switcher's
// cards, still in the command-tab list.
class HTMainSwitcherSideQuitTest : public HTSplitScreenTestCase {};

TEST_F(HTMainSwitcherSideQuitTest, PinnedSideAppKeepsRoleFive)
{
    show(kCardNotes, kCardMaps);
    auto sideState = HTSceneManagerCoordinator::mainDisplaySceneManager()->sideAppState();
    ASSERT_TRUE(sideState);
    ASSERT_EQ(sideState->sideAppIdentifier(), std::optional<std::string>(kCardMaps));
    // Has to be set before the quit, as it is the pinned style under which the application is
    // kept.
    sideState->setPresentationStyle(HTSideAppPresentationStylePinned);
    auto model = HTAppSwitcherModel::sharedInstance();
    // Shows that Maps starts out among the switcher's cards, so its absence after the quit is the
    // quit's doing.
    ASSERT_EQ(cardNames(model->mainSwitcherDisplayItems()), (std::vector<std::string>{"App-com.varnel.notes", "App-com.varnel.Maps"}));
    HTMainSwitcherViewController::sharedInstance()->_quitAppRepresentedByDisplayItemForReason(cardItem("App", kCardMaps), 1);
    EXPECT_EQ(cardNames(model->mainSwitcherDisplayItems()), (std::vector<std::string>{"App-com.varnel.notes"}));
    EXPECT_EQ(cardNames(model->displayItemsForAppsOfRoles({5})), (std::vector<std::string>{"App-com.varnel.Maps"}));
    // Both applications remain here, whereas quitting an ordinary application in the test above
    // leaves only Notes in this list.
    EXPECT_EQ(model->commandTabDisplayItems().size(), 2u);
}
