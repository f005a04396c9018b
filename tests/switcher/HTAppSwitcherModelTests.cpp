/*
 * Drives the list of recent applications through its additions, removals, trimming, saving and
 * loading, and checks what it returns against what its store holds. Most cases start from
 * freshModel, which pairs an empty store with a new model. They feed it items through
 * recentAppItem and compare the order by way of recentIdentifiers. The launch case reads the
 * shell's shared model instead, and the load cases write the shell's preferences file before boot
 * and read it again afterwards. Items and roles are stored as two parallel lists, so the checks
 * compare them index by index.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "core/HTDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconController.h"
#include "switcher/HTAppSwitcherModel.h"

#include <gtest/gtest.h>

namespace {

// The file behind the shell's own recents, which the load cases fill before boot. The cases built
// on freshModel use the separate com.example.recents domain and leave this one alone.
constexpr const char* kRecentsPreferences = "/home/Library/Preferences/com.varnel.hearth.plist";
// These three survive loading at boot, unlike com.example.gone in the load cases, so they can
// stand in expected lists.
constexpr const char* kRecentNotes = "com.varnel.notes";
constexpr const char* kRecentMaps = "com.varnel.Maps";
constexpr const char* kRecentCalculator = "com.varnel.calculator";

// Each call asks for the item anew, and the tests rely on two calls with the same identifier
// counting as the same entry: adding notes, maps and notes again must leave two entries, not
// three.
std::shared_ptr<HTDisplayItem> recentAppItem(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

// Keeps the order and any duplicates, so comparing the result with an expected list checks
// position as well as membership.
std::vector<std::string> recentIdentifiers(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->displayIdentifier());
    return names;
}

} // namespace

// The recents of a booted phone, kept in a store of the test's own so each case starts empty.
class HTAppSwitcherModelTest : public HTUnlockedShellTestCase {
protected:
    // Clears both keys before the model is made, so nothing from an earlier call is there to be
    // loaded. The table test depends on this, since it calls it once per case within a single test
    // and the domain is the same each time.
    std::shared_ptr<HTAppSwitcherModel> freshModel()
    {
        defaults_ = std::make_shared<HTAppSwitcherDefaults>(FNUserDefaults::withDomain("com.example.recents"));
        defaults_->setRecentDisplayItems(FNValue());
        defaults_->setRecentDisplayItemRoles(FNValue());
        return HTAppSwitcherModel::withUserDefaultsAndIconController(defaults_, HTIconController::sharedInstance());
    }
    // Counts the change notifications posted by this one model while work runs. The count is read
    // as soon as work returns, so a notification that arrived later would be missed. The observer
    // writes to a local variable by reference and therefore must not outlive the call.
    int changesDuring(const std::shared_ptr<HTAppSwitcherModel>& model, const std::function<void()>& work)
    {
        int changes = 0;
        auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAppSwitcherModelDidChangeNotification, model, nullptr, [&](const auto&) { ++changes; });
        work();
        return changes;
    }

    // Null until freshModel runs, and replaced by each call to it. The model is given the same
    // object, so a test can read here what the model stored.
    std::shared_ptr<HTAppSwitcherDefaults> defaults_;
};

// Where an entry goes by its role and the role of the entry in front, in both lists.
TEST_F(HTAppSwitcherModelTest, AddingPlacesByRole)
{
    // The additions are pairs of identifier and role, applied in order. The three expected lists
    // run from front to back.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> additions;
        std::vector<std::string> recents;
        std::vector<std::string> commandTab;
        std::vector<std::string> mainSwitcher;
    };
    // The third case traced: notes as 2 stands alone; maps as 3 goes behind it in the recents but
    // ahead of it for command-tab; calculator as 2 then goes first in both. That gives calculator,
    // notes, maps against calculator, maps, notes. The main switcher follows the order of the
    // recents but leaves out entries of role 0 and 5.
    const std::vector<Case> cases = {
        {"same app twice keeps one entry in front", {{kRecentNotes, 2}, {kRecentMaps, 2}, {kRecentNotes, 2}}, {kRecentNotes, kRecentMaps}, {kRecentNotes, kRecentMaps}, {kRecentNotes, kRecentMaps}},
        {"side app goes behind the primary in front", {{kRecentNotes, 2}, {kRecentMaps, 3}}, {kRecentNotes, kRecentMaps}, {kRecentMaps, kRecentNotes}, {kRecentNotes, kRecentMaps}},
        {"primary app always goes first", {{kRecentNotes, 2}, {kRecentMaps, 3}, {kRecentCalculator, 2}}, {kRecentCalculator, kRecentNotes, kRecentMaps}, {kRecentCalculator, kRecentMaps, kRecentNotes}, {kRecentCalculator, kRecentNotes, kRecentMaps}},
        {"side app behind a side app goes first", {{kRecentNotes, 3}, {kRecentMaps, 3}}, {kRecentMaps, kRecentNotes}, {kRecentMaps, kRecentNotes}, {kRecentMaps, kRecentNotes}},
        {"command-tab role 0 goes behind the primary", {{kRecentNotes, 2}, {kRecentMaps, 0}}, {kRecentNotes, kRecentMaps}, {kRecentMaps, kRecentNotes}, {kRecentNotes}},
        {"a kept side app of role 5 is for command-tab only", {{kRecentNotes, 2}, {kRecentMaps, 5}}, {kRecentNotes, kRecentMaps}, {kRecentMaps, kRecentNotes}, {kRecentNotes}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto model = freshModel();
        for (const auto& [identifier, role] : testCase.additions)
            model->addToFrontRole(recentAppItem(identifier), role);
        // Asking for all six roles used here filters nothing out, so this shows the whole recents
        // order.
        EXPECT_EQ(recentIdentifiers(model->displayItemsForAppsOfRoles({0, 1, 2, 3, 4, 5})), testCase.recents);
        EXPECT_EQ(recentIdentifiers(model->commandTabDisplayItems()), testCase.commandTab);
        EXPECT_EQ(recentIdentifiers(model->mainSwitcherDisplayItems()), testCase.mainSwitcher);
        // The store holds the recents in order with their roles.
        const FNValue stored = defaults_->recentDisplayItems();
        // Has to stop the test on a mismatch, because the loop below indexes the stored list by
        // the expected length.
        ASSERT_EQ(stored.count(), testCase.recents.size());
        for (std::size_t index = 0; index < testCase.recents.size(); ++index)
            EXPECT_EQ(stored[index], FNValue::array({"App", testCase.recents[index]}));
    }
}

// Each change is announced once; the primary application in front brought to the front again,
// or removing what is not listed, announces nothing; a web clip is no application the model takes.
TEST_F(HTAppSwitcherModelTest, ChangesAreAnnouncedAndOnlyAppsAreTaken)
{
    // One model serves all the steps, so each count depends on the state left by the step before.
    auto model = freshModel();
    EXPECT_EQ(changesDuring(model, [&] { model->addToFrontRole(recentAppItem(kRecentNotes), 2); }), 1);
    EXPECT_EQ(changesDuring(model, [&] { model->addToFrontRole(recentAppItem(kRecentNotes), 2); }), 0);
    // The entry stays where it is, but its role goes from 2 to 3, and that alone counts as a
    // change. The next line turns it back to 2 and is announced as well.
    EXPECT_EQ(changesDuring(model, [&] { model->addToFrontRole(recentAppItem(kRecentNotes), 3); }), 1);
    EXPECT_EQ(changesDuring(model, [&] { model->addToFrontRole(recentAppItem(kRecentNotes), 2); }), 1);
    EXPECT_EQ(changesDuring(model, [&] { model->remove(recentAppItem(kRecentMaps)); }), 0);
    EXPECT_EQ(changesDuring(model, [&] { model->remove(recentAppItem(kRecentNotes)); }), 1);
    EXPECT_TRUE(model->commandTabDisplayItems().empty());
    EXPECT_EQ(defaults_->recentDisplayItems().count(), 0u);
    EXPECT_THROW(model->addToFrontRole(HTDisplayItem::homeScreenDisplayItem(), 2), std::exception);
}

// The 101st entry trims both lists and the store to 100 and forgets the trimmed entry's role.
TEST_F(HTAppSwitcherModelTest, TheHundredAndFirstEntryIsTrimmed)
{
    // Indexes 0 to 100 make 101 additions. App0 is the only one with role 3, and each later
    // primary entry goes in front of it, so it is last in both lists when app100 arrives and is
    // the one dropped. An empty result for role 3 then shows that it is gone.
    auto model = freshModel();
    for (int index = 0; index <= 100; ++index)
        model->addToFrontRole(recentAppItem("com.example.app" + std::to_string(index)), index == 0 ? 3 : 2);
    EXPECT_EQ(model->commandTabDisplayItems().size(), 100u);
    EXPECT_EQ(model->displayItemsForAppsOfRoles({0, 1, 2, 3, 4, 5}).size(), 100u);
    EXPECT_EQ(model->commandTabDisplayItems().front()->displayIdentifier(), "com.example.app100");
    EXPECT_EQ(model->displayItemsForAppsOfRoles({3}).size(), 0u);
    EXPECT_EQ(defaults_->recentDisplayItems().count(), 100u);
    EXPECT_EQ(defaults_->recentDisplayItemRoles().count(), 100u);
}

// Each change of the recents, of order or only of a role, is in the store's file once the main
// queue's turn is over (written off the switch's path, both keys together); the front entry
// brought to the front again leaves the file as it was.
TEST_F(HTAppSwitcherModelTest, EveryChangeIsInTheFileOnceTheTurnIsOver)
{
    // Must name the same domain that freshModel opens.
    constexpr const char* kStoreFile = "/home/Library/Preferences/com.example.recents.plist";
    struct Step {
        const char* name;
        const char* identifier;
        int role;
        std::vector<std::string> recents;
        std::vector<int> roles;
    };
    // Each step builds on the last. When maps arrives in front, notes keeps its role 3, giving 2,
    // 3; when notes returns as 2, the roles become 2, 2.
    const std::vector<Step> steps = {
        {"first entry", kRecentNotes, 2, {kRecentNotes}, {2}},
        {"the front entry again", kRecentNotes, 2, {kRecentNotes}, {2}},
        {"only the front entry's role changes", kRecentNotes, 3, {kRecentNotes}, {3}},
        {"another entry in front", kRecentMaps, 2, {kRecentMaps, kRecentNotes}, {2, 3}},
        {"the older entry back in front", kRecentNotes, 2, {kRecentNotes, kRecentMaps}, {2, 2}},
    };
    auto model = freshModel();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        model->addToFrontRole(recentAppItem(step.identifier), step.role);
        // The write waits for the main queue, so reading the file before this could still find the
        // previous step's contents.
        FNRunLoopTesting::runUntilIdleForTesting();
        auto written = FNPropertyListSerialization::propertyListWithContentsOfFile(kStoreFile);
        ASSERT_TRUE(written);
        ASSERT_EQ((*written)["HTRecentDisplayItems"].count(), step.recents.size());
        ASSERT_EQ((*written)["HTRecentDisplayItemRoles"].count(), step.roles.size());
        for (std::size_t index = 0; index < step.recents.size(); ++index) {
            EXPECT_EQ((*written)["HTRecentDisplayItems"][index], FNValue::array({"App", step.recents[index]}));
            EXPECT_EQ((*written)["HTRecentDisplayItemRoles"][index], FNValue(std::int64_t(step.roles[index])));
        }
    }
}

// Launching two applications lists both, most recent first, in the shell's own store.
TEST_F(HTAppSwitcherModelTest, LaunchedApplicationsAreRecents)
{
    launch(kRecentNotes);
    launch(kRecentMaps);
    // The shared model is the one that launches feed, so this test neither calls freshModel nor
    // touches defaults_.
    auto model = HTAppSwitcherModel::sharedInstance();
    EXPECT_EQ(recentIdentifiers(model->mainSwitcherDisplayItems()), (std::vector<std::string>{kRecentMaps, kRecentNotes}));
    auto stored = HTDefaults::localDefaults()->appSwitcherDefaults()->recentDisplayItems();
    ASSERT_EQ(stored.count(), 2u);
    EXPECT_EQ(stored[0], FNValue::array({"App", kRecentMaps}));
}

// What a store holds before boot, and what the model makes of it (written back at once).
struct HTStoredRecentsCase {
    // Also used as the test's name suffix, so it must be unique and made of characters GoogleTest
    // accepts in names.
    const char* name;
    FNValue::Dictionary stored;
    std::vector<std::string> recents;
    std::vector<int> roles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case's name rather than raw bytes.
void PrintTo(const HTStoredRecentsCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

// Leaves booting to the test body, because the store has to be written first.
class HTAppSwitcherModelLoadTest : public HTShellTestCase, public testing::WithParamInterface<HTStoredRecentsCase> {};

TEST_P(HTAppSwitcherModelLoadTest, StoredRecentsAreLoadedAndSettled)
{
    // The case's keys are laid over whatever the file already holds, so other preferences stay; a
    // missing file or one that is no dictionary starts as an empty one.
    auto defaults = FNPropertyListSerialization::propertyListWithContentsOfFile(kRecentsPreferences);
    FNValue value = defaults && defaults->isDictionary() ? *defaults : FNValue::dictionary();
    for (const auto& [key, entry] : GetParam().stored)
        value.set(key, entry);
    writePlist(kRecentsPreferences, value);
    boot();
    EXPECT_EQ(recentIdentifiers(HTAppSwitcherModel::sharedInstance()->commandTabDisplayItems()), GetParam().recents);
    auto written = FNPropertyListSerialization::propertyListWithContentsOfFile(kRecentsPreferences);
    ASSERT_TRUE(written);
    ASSERT_EQ((*written)["HTRecentDisplayItems"].count(), GetParam().recents.size());
    ASSERT_EQ((*written)["HTRecentDisplayItemRoles"].count(), GetParam().roles.size());
    for (std::size_t index = 0; index < GetParam().recents.size(); ++index) {
        EXPECT_EQ((*written)["HTRecentDisplayItems"][index], FNValue::array({"App", GetParam().recents[index]}));
        EXPECT_EQ((*written)["HTRecentDisplayItemRoles"][index], FNValue(std::int64_t(GetParam().roles[index])));
    }
    // The older key must be gone after loading, both when its list was migrated and when the newer
    // list won over it.
    EXPECT_FALSE(written->contains("HTRecentApplications"));
}

// In the first case one of two items drops, and the remaining one reads as 2 although 3 was
// stored. In the malformed case only the last two of seven entries are well formed, and being
// duplicates they leave one. In the migrated list the number 5 and the webapp identifier drop out,
// and the two that remain get role 2.
INSTANTIATE_TEST_SUITE_P(
    Stores, HTAppSwitcherModelLoadTest,
    testing::Values(
        HTStoredRecentsCase{"GoneApplicationDropsAndResetsRoles",
                            {{"HTRecentDisplayItems", FNValue::array({FNValue::array({"App", "com.example.gone"}), FNValue::array({"App", kRecentNotes})})},
                             {"HTRecentDisplayItemRoles", FNValue::array({3, 3})}},
                            {kRecentNotes}, {2}},
        HTStoredRecentsCase{"RolesOfTheRightLengthAreKept",
                            {{"HTRecentDisplayItems", FNValue::array({FNValue::array({"App", kRecentMaps}), FNValue::array({"App", kRecentNotes})})},
                             {"HTRecentDisplayItemRoles", FNValue::array({2, 3})}},
                            {kRecentMaps, kRecentNotes}, {2, 3}},
        HTStoredRecentsCase{"MalformedEntriesAndOtherTypesDrop",
                            {{"HTRecentDisplayItems", FNValue::array({"App", FNValue::array({"App"}), FNValue::array({"Homescreen", kRecentNotes}),
                                                                      FNValue::array({"App", 7}), FNValue::array({"App", kRecentMaps, "x"}),
                                                                      FNValue::array({"App", kRecentMaps}), FNValue::array({"App", kRecentMaps})})}},
                            {kRecentMaps}, {2}},
        HTStoredRecentsCase{"UnknownRoleReadsAsPrimary",
                            {{"HTRecentDisplayItems", FNValue::array({FNValue::array({"App", kRecentMaps})})},
                             {"HTRecentDisplayItemRoles", FNValue::array({99})}},
                            {kRecentMaps}, {2}},
        HTStoredRecentsCase{"OlderListIsMigrated",
                            {{"HTRecentApplications", FNValue::array({kRecentCalculator, 5, "com.varnel.webapp-nothing", kRecentNotes})}},
                            {kRecentCalculator, kRecentNotes}, {2, 2}},
        HTStoredRecentsCase{"StoredListWinsOverTheOlderOne",
                            {{"HTRecentDisplayItems", FNValue::array({FNValue::array({"App", kRecentMaps})})},
                             {"HTRecentApplications", FNValue::array({kRecentNotes})}},
                            {kRecentMaps}, {2}},
        HTStoredRecentsCase{"NotAListAtAll", {{"HTRecentDisplayItems", "App"}, {"HTRecentDisplayItemRoles", 3}}, {}, {}}),
    [](const testing::TestParamInfo<HTStoredRecentsCase>& info) { return std::string(info.param.name); });
