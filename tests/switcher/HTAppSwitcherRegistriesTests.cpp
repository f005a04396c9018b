/*
 * Exercises two process-wide registries, one of switcher services and one of remote alerts, and
 * the equality of carryover display items. The registry tests start from an empty shared manager,
 * attach notice recorders, change the registry, then compare the snapshots with the recorded
 * objects. Snapshots are taken between changes because each one shows only the moment it was asked
 * for. Entries left registered at the end of a test are not removed by hand, so the tests rely on
 * the fixture's process state reset.
 */
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTDisplayItem.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTCarryoverDisplayItem.h"

#include <gtest/gtest.h>

namespace {

// A remote alert of the service, as the view service would hand it over.
std::shared_ptr<HTRemoteAlertAdapter> remoteAlert(const std::string& service)
{
    // Each call builds a new controller and adapter, so two alerts of one service are distinct
    // objects that the tests can tell apart by pointer.
    return std::make_shared<HTRemoteAlertAdapter>(std::make_shared<HTSUIRemoteViewController>(service, "Alert"));
}

// Keeps order and duplicates, so comparing the result also checks the order of the items.
std::vector<std::string> registryItemNames(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->uniqueStringRepresentation());
    return names;
}

// Every notification of the name, with the object its user information carries under the key.
struct HTRegistryNotices {
    // The callback captures this, so the recorder must stay at its address for as long as it is
    // observing.
    HTRegistryNotices(const char* name, const char* key)
        : observation(FNNotificationCenter::defaultCenter()->addObserverForName(
              name, nullptr, nullptr, [this, key](const std::shared_ptr<FNNotification>& notification) {
                  carried.push_back(notification->userInfo()[key].asObject());
              }))
    {
    }
    // Declared before the observation, so it exists before the callback can run and is destroyed
    // after the observation is released.
    std::vector<FNObjectRef> carried;
    std::shared_ptr<FNNotificationObservation> observation;
};

} // namespace

class HTAppSwitcherRegistriesTest : public testing::Test {
protected:
    // Runs after the locals of the test body, recorders included, are gone.
    ~HTAppSwitcherRegistriesTest() override { FNProcessState::resetForTesting(); }
};

// Services are kept per registration (one process may register two), snapshots keep the list of
// their moment, and each change is announced with the service.
TEST_F(HTAppSwitcherRegistriesTest, ServicesAreKeptPerRegistration)
{
    auto manager = HTAppSwitcherServiceManager::sharedInstance();
    // With nothing registered the snapshot is null rather than an empty set, so callers must check
    // it before use.
    EXPECT_EQ(manager->registeredServicesSnapshot(), nullptr);
    HTRegistryNotices added(HTAppSwitcherServiceAddedNotification, HTAppSwitcherServiceKey);
    HTRegistryNotices removed(HTAppSwitcherServiceRemovedNotification, HTAppSwitcherServiceKey);
    auto first = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.music", "PageController");
    auto second = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.music", "OtherController");
    manager->registerService(first);
    auto before = manager->registeredServicesSnapshot();
    manager->registerService(second);
    EXPECT_EQ(before->count(), 1u);
    auto snapshot = manager->registeredServicesSnapshot();
    // Both names are equal because the view class name plays no part in them, so a name does not
    // identify a registration.
    EXPECT_EQ(registryItemNames(snapshot->displayItems()),
              (std::vector<std::string>{"SwitcherService-com.example.music", "SwitcherService-com.example.music"}));
    // When two services share a bundle identifier, the lookup gives the one registered first;
    // remote alerts below do the opposite.
    EXPECT_EQ(snapshot->serviceForBundleIdentifier("com.example.music"), first);
    // Two services fill indexes 0 and 1, so 2 is the first index past the end and gives null.
    EXPECT_EQ(snapshot->serviceAtIndex(2), nullptr);
    // Removal goes by the service itself: the second one stays although its bundle identifier is
    // the same.
    manager->unregisterService(first);
    EXPECT_EQ(manager->registeredServicesSnapshot()->services(), (std::vector<std::shared_ptr<HTAppSwitcherService>>{second}));
    EXPECT_EQ(added.carried, (std::vector<FNObjectRef>{first, second}));
    EXPECT_EQ(removed.carried, (std::vector<FNObjectRef>{first}));
}

// Remote alerts answer for their service with the latest alert, take the place of a placeholder,
// and answer nothing past the end.
TEST_F(HTAppSwitcherRegistriesTest, RemoteAlertsReplacePlaceholders)
{
    auto manager = HTAppSwitcherRemoteAlertManager::sharedInstance();
    EXPECT_EQ(manager->currentRemoteAlerts(), nullptr);
    HTRegistryNotices added(HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, HTAppSwitcherRemoteAlertManagerRemoteAlertKey);
    HTRegistryNotices removed(HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, HTAppSwitcherRemoteAlertManagerRemoteAlertKey);
    auto earlier = remoteAlert("com.example.call");
    auto later = remoteAlert("com.example.call");
    manager->addPlaceholderForIdentifier("com.example.call");
    manager->addPlaceholderForIdentifier("com.example.other");
    manager->addRemoteAlert(earlier);
    auto snapshot = manager->currentRemoteAlerts();
    manager->addRemoteAlert(later);
    // One alert and one placeholder were listed at that moment; the count of 1 covers alerts only,
    // and the later alert did not change it.
    EXPECT_EQ(snapshot->count(), 1u);
    EXPECT_EQ(registryItemNames(snapshot->placeholderDisplayItems()), (std::vector<std::string>{"RemoteAlert-com.example.other"}));
    auto current = manager->currentRemoteAlerts();
    EXPECT_EQ(current->alertForBundleIdentifier("com.example.call"), later);
    // The display item is built on the spot, so the lookup must go by its contents and not by its
    // identity.
    EXPECT_EQ(current->alertForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier("RemoteAlert", "com.example.call")), later);
    EXPECT_EQ(current->alertForBundleIdentifier("com.example.none"), nullptr);
    EXPECT_EQ(current->alertAtIndex(2), nullptr);
    // The earlier alert is hidden from lookups by the later one but is still listed, which lets it
    // answer again once the later one is removed.
    EXPECT_TRUE(current->containsAlert(earlier));
    manager->removeRemoteAlert(later);
    manager->removePlaceholderForIdentifier("com.example.other");
    current = manager->currentRemoteAlerts();
    EXPECT_EQ(current->alertForBundleIdentifier("com.example.call"), earlier);
    EXPECT_TRUE(current->placeholderBundleIdentifiers().empty());
    // Adding two placeholders and removing one left no entry in either recorder; only alerts are
    // announced under these names.
    EXPECT_EQ(added.carried, (std::vector<FNObjectRef>{earlier, later}));
    EXPECT_EQ(removed.carried, (std::vector<FNObjectRef>{later}));
}

// A carryover item equals another of the same application and suggestion, and never a plain item,
// whichever side asks; equal items hash alike.
TEST_F(HTAppSwitcherRegistriesTest, CarryoverItemsCompareBothWays)
{
    auto suggestion = std::make_shared<HTBestAppSuggestion>();
    auto carried = std::make_shared<HTCarryoverDisplayItem>("CarryoverApp", "com.example.maps", suggestion);
    struct Case {
        const char* name;
        std::shared_ptr<HTDisplayItem> other;
        bool equal;
    };
    // The first row is a separate object with equal parts, so identity alone cannot pass it. The
    // plain item has the same type and identifier, so comparing just those two would wrongly match
    // it.
    const std::vector<Case> cases = {
        {"same suggestion", std::make_shared<HTCarryoverDisplayItem>("CarryoverApp", "com.example.maps", suggestion), true},
        {"other suggestion", std::make_shared<HTCarryoverDisplayItem>("CarryoverApp", "com.example.maps", std::make_shared<HTBestAppSuggestion>()), false},
        {"no suggestion", std::make_shared<HTCarryoverDisplayItem>("CarryoverApp", "com.example.maps"), false},
        {"other application", std::make_shared<HTCarryoverDisplayItem>("CarryoverApp", "com.example.mail", suggestion), false},
        {"plain item", HTDisplayItem::displayItemWithTypeDisplayIdentifier("CarryoverApp", "com.example.maps"), false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(carried->isEqual(testCase.other.get()), testCase.equal);
        EXPECT_EQ(testCase.other->isEqual(carried.get()), testCase.equal);
        // Unequal items may share a hash, so hashes are compared only for the equal row.
        if (testCase.equal) {
            EXPECT_EQ(carried->hash(), testCase.other->hash());
        }
    }
}
