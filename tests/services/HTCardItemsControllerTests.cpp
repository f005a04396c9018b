/*
 * Plays a wallet client that sends cards over an IPC connection to the card-items service, and
 * compares what the service's controller stores with what the locked screen's list shows. A
 * message goes from send() through the connection to the controller, which keeps cards by
 * controller identifier and passes those with a pass on to the list. Storage and list are checked
 * separately because they can differ: a card may be stored without showing. Connections carry an
 * audit token that tells the service which client is speaking, and both the bounds and the
 * clean-up at a client's end depend on it.
 */
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

#include "compositing/GXImage.h"
#include "core/HTNotifications.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthservices/HTSCardItemsControllerInterfaces.h"
#include "lockscreen-notifications/HTAwayCardListItem.h"
#include "payments/PYPassSnapshotter.h"
#include "ports/FNIPCConnection.h"
#include "services/HTCardItemsController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

namespace {

// The controller identifier most tests file their cards under. It is a key in the controller's
// table, separate from the client's identity, which comes from the connection's token.
constexpr const char* kCardsController = "com.varnel.wallet.boarding";

// A wallet process that puts boarding passes on the locked screen through the card-items service.
class HTCardItemsControllerTest : public HTLockScreenListTestCase {
protected:
    // Locks before connecting, so the list is already there when the first cards arrive. The token
    // carries just a pid, with no process started for it; the refusal log line checked further
    // down names this 5151.
    void SetUp() override
    {
        HTLockScreenListTestCase::SetUp();
        lock();
        client = connect(GWAuditToken::tokenWithFields({.pid = 5151}));
    }
    std::shared_ptr<FNIPCConnection> connect(const std::shared_ptr<GWAuditToken>& token)
    {
        auto connection = FNIPCConnection::withMachServiceName(kHTSCardItemsControllerServiceName, token);
        // Replies are delivered on the main queue, which runUntilIdle() drains. Queue and
        // interfaces are set before resume(), after which messages may flow.
        connection->setQueue(FNQueue::main());
        connection->setExportedInterface(HTCardItemsControllerClientInterface());
        connection->setRemoteObjectInterface(HTCardItemsControllerServerInterface());
        connection->resume();
        runUntilIdle();
        return connection;
    }
    // uniqueIDs and hashes run in parallel: entry n of both describes the same pass, and seedIndex
    // picks n. They are plain values, so a test can pass empty arrays. Unless a title is given it
    // is "Flight", which is why the hotel card appears as "hotel Flight".
    static FNValue card(const std::string& identifier, FNValue uniqueIDs, FNValue hashes, std::int64_t seedIndex = 0,
                        const std::string& title = "Flight")
    {
        HTSCardItem item(identifier);
        item.setTitle(title);
        item.setBody("Gate 12");
        item.setBundleName("BoardingPass");
        item.setUserInfo(FNValue::dictionary({{"uniqueIDs", std::move(uniqueIDs)}, {"manifestHashes", std::move(hashes)}, {"seedIndex", seedIndex}}));
        return HTSCardItemPropertyList(item);
    }
    // Sends by message name with untyped arguments, which lets a test send malformed ones. Without
    // a connection given, the fixture's client is the sender. Afterwards the run loop is drained
    // and the list laid out, so callers can check results at once.
    void send(const std::string& message, FNValue::Array arguments, const std::shared_ptr<FNIPCConnection>& from = nullptr)
    {
        (from ? from : client)->remoteObjectProxyWithErrorHandler(nullptr)->send(message, arguments);
        runUntilIdle();
        layOut();
    }
    // The cards the lock screen's list shows, by identifier and title.
    static std::vector<std::string> shownCards()
    {
        std::vector<std::string> cards;
        for (const auto& item : list()->listItems())
            if (auto shown = std::dynamic_pointer_cast<HTAwayCardListItem>(item))
                cards.push_back(shown->cardItem()->identifier() + " " + shown->cardItem()->title());
        return cards;
    }
    // Searches the list, not the controller's storage, and gives null when no row carries the
    // identifier.
    static std::shared_ptr<HTSCardItem> shown(const std::string& identifier)
    {
        for (const auto& item : list()->listItems())
            if (auto card = std::dynamic_pointer_cast<HTAwayCardListItem>(item))
                if (card->cardItem()->identifier() == identifier)
                    return card->cardItem();
        return nullptr;
    }
    // Gives 0 both for an unknown controller and for one with an empty list; a test that must tell
    // these apart looks at the table itself.
    static std::size_t stored(const std::string& controller = kCardsController)
    {
        const auto& items = HTCardItemsController::sharedInstance()->cardItems();
        auto found = items.find(controller);
        return found == items.end() ? 0 : found->second.size();
    }
    // The default sender. Ending this connection takes its cards away, so it has to stay open for
    // as long as a test expects them.
    std::shared_ptr<FNIPCConnection> client;
};

// A card shows with a 53 × 66 thumbnail of the pass at "seedIndex" (the first when the index is past
// the end); one without passes is stored but never shown; an equal card updates the one shown.
TEST_F(HTCardItemsControllerTest, CardsShowWithThumbnailsOfTheirPass)
{
    // Index 7 is past the end of two passes, so "flight" falls back to pass-a with hash-a. The
    // card "empty" has a hash but no pass identifier, which counts as having no pass.
    send("addCardItems:forControllerWithIdentifier:",
         {FNValue::array({card("flight", FNValue::array({"pass-a", "pass-b"}), FNValue::array({"hash-a", "hash-b"}), 7),
                          card("empty", FNValue::array(), FNValue::array({"hash-c"}))}),
          kCardsController});
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(shownCards(), std::vector<std::string>{"flight Flight"});
    const auto snapshots = PYPassSnapshotter::recorder().callsNamed("snapshot");
    // One snapshot for two stored cards: none is asked for the card without a pass.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].arguments, (std::vector<FNValue>{"pass-a", "hash-a", 53.0, 66.0}));
    auto thumbnail = shown("flight")->thumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size().width, 53);
    EXPECT_EQ(thumbnail->size().height, 66);
    ASSERT_TRUE(HTRenderScreenToTestImage("card-items-lock-screen", 1));

    // The identifier is the same while title and seedIndex differ, and this still counts as the
    // same card: two remain stored, the row takes the new title, and index 1 now selects pass-b.
    send("addCardItems:forControllerWithIdentifier:",
         {FNValue::array({card("flight", FNValue::array({"pass-a", "pass-b"}), FNValue::array({"hash-a", "hash-b"}), 1, "Delayed")}),
          kCardsController});
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(shownCards(), std::vector<std::string>{"flight Delayed"});
    EXPECT_EQ(PYPassSnapshotter::recorder().callsNamed("snapshot").back().arguments[0], FNValue("pass-b"));
    EXPECT_TRUE(shown("flight")->thumbnail());
}

// Setting [] takes every card away and purges its pass's snapshots; a replacement shows the new
// cards at once; clearing removes the identifier; a malformed message changes nothing.
TEST_F(HTCardItemsControllerTest, SetChangeAndClear)
{
    const FNValue flight = card("flight", FNValue::array({"pass-a"}), FNValue::array({"hash-a"}));
    const FNValue hotel = card("hotel", FNValue::array({"pass-h"}), FNValue::array({"hash-h"}));
    send("addCardItems:forControllerWithIdentifier:", {FNValue::array({flight, hotel}), kCardsController});
    ASSERT_EQ(shownCards().size(), 2u);
    send("setCardItems:forControllerWithIdentifier:", {FNValue::array(), kCardsController});
    EXPECT_EQ(stored(), 0u);
    EXPECT_TRUE(shownCards().empty());
    // One purge for each of the two cards, as both hold a single pass.
    EXPECT_EQ(PYPassSnapshotter::recorder().callsNamed("purge").size(), 2u);

    // Nothing is stored under this controller at this point, so the change message also works as a
    // first set.
    send("cardItemsDidChange:forControllerWithIdentifier:", {FNValue::array({hotel}), kCardsController});
    EXPECT_EQ(shownCards(), std::vector<std::string>{"hotel Flight"});
    // The first message has a number where a card's identifier should be a string, the second a
    // number as the controller identifier. Both are dropped whole, leaving the hotel card as the
    // one stored.
    send("addCardItems:forControllerWithIdentifier:", {FNValue::array({FNValue::dictionary({{"identifier", 4}})}), kCardsController});
    send("addCardItems:forControllerWithIdentifier:", {FNValue::array({flight}), FNValue(12)});
    EXPECT_EQ(stored(), 1u);
    send("clearCardItemsForControllerWithIdentifier:", {kCardsController});
    EXPECT_TRUE(shownCards().empty());
    // Looks at the table rather than stored(), which would also give 0 if the identifier were left
    // behind with an empty list.
    EXPECT_TRUE(HTCardItemsController::sharedInstance()->cardItems().empty());
}

// A client's cards go when its connection ends; a crashed client's stay, and show again, without
// animation, whenever the lock screen comes back; a client asks what is stored.
TEST_F(HTCardItemsControllerTest, CardsGoWithTheirClientUnlessItCrashed)
{
    send("addCardItems:forControllerWithIdentifier:",
         {FNValue::array({card("flight", FNValue::array({"pass-a"}), FNValue::array({"hash-a"}))}), kCardsController});
    FNValue answer;
    client->remoteObjectProxyWithErrorHandler(nullptr)->sendWithReply("getCardItemsForControllerWithIdentifier:withHandler:",
                                                                      {kCardsController}, [&](const FNValue& reply) { answer = reply; });
    runUntilIdle();
    ASSERT_EQ(answer["items"].count(), 1u);
    EXPECT_EQ(answer["items"][0]["identifier"], FNValue("flight"));
    // An ending with no crash behind it: the cards leave both the list and the storage.
    client->invalidate();
    client.reset();
    runUntilIdle();
    layOut();
    EXPECT_TRUE(shownCards().empty());
    EXPECT_EQ(stored(), 0u);

    auto manager = SHProcessManager::sharedInstance();
    // A real simulated process is needed here, because the crash is recorded against it and its
    // audit token ties the connection to it.
    auto wallet = manager->startDaemonProcessForBundleIdentifier("com.varnel.wallet");
    runUntilIdle();
    auto walletConnection = connect(wallet->auditToken());
    send("addCardItems:forControllerWithIdentifier:",
         {FNValue::array({card("hotel", FNValue::array({"pass-h"}), FNValue::array({"hash-h"}))}), kCardsController}, walletConnection);
    // The crash has to come before the connection ends. In the other order the end would look like
    // an ordinary one and the cards would be removed.
    manager->simulateCrashOfProcess(wallet);
    runUntilIdle();
    // The crashed process's port goes, and with it the connection.
    walletConnection->invalidate();
    walletConnection.reset();
    runUntilIdle();
    layOut();
    EXPECT_EQ(shownCards(), std::vector<std::string>{"hotel Flight"});
    // Takes the row off the list while the card stays stored, so its return after the notification
    // must come from the controller's storage.
    list()->deactivateCardItem(shown("hotel"));
    ASSERT_TRUE(shownCards().empty());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewActivatedNotification);
    runUntilIdle();
    EXPECT_EQ(shownCards(), std::vector<std::string>{"hotel Flight"});
}

// Any process may add cards, so they are bounded: a client keeps at most its share, all clients
// together the lock screen's, and what is past the bound is refused with a log line; the list
// makes views only for the rows that show.
TEST_F(HTCardItemsControllerTest, CardsAreBoundedPerClientAndInAll)
{
    // Numbers the identifiers after a prefix, such as "m0-0" to "m0-49". Distinct identifiers
    // matter, since equal cards would update each other instead of adding to the count.
    auto batch = [](const std::string& prefix, int count) {
        FNValue items = FNValue::array();
        for (int index = 0; index < count; ++index)
            items.append(card(prefix + std::to_string(index), FNValue::array({"pass"}), FNValue::array({"hash"})));
        return items;
    };
    FNLogCapture log;
    // Ten messages of 50 cards under ten controller identifiers, all from one client. The bound
    // follows the client, so spreading the cards over identifiers gains nothing.
    for (int message = 0; message < 10; ++message)
        send("addCardItems:forControllerWithIdentifier:", {batch("m" + std::to_string(message) + "-", 50), "flood" + std::to_string(message)});
    // A reference to the controller's own table, so total() counts afresh after each later
    // message.
    const auto& all = HTCardItemsController::sharedInstance()->cardItems();
    auto total = [&] {
        std::size_t count = 0;
        for (const auto& [identifier, items] : all)
            count += items.size();
        return count;
    };
    EXPECT_EQ(total(), HTCardItemsController::kMaximumCardsPerClient);
    // The first message fills the client's share: of 50 cards 16 are kept and 34 refused.
    EXPECT_TRUE(log.contains("Refusing 34 card items for flood0 from pid 5151: a client keeps at most 16 cards and the lock screen 64"));
    // Replacing is held to the same bound as adding: 40 new cards for flood0 do not raise the
    // client's total above 16.
    send("cardItemsDidChange:forControllerWithIdentifier:", {batch("r", 40), "flood0"});
    EXPECT_EQ(total(), HTCardItemsController::kMaximumCardsPerClient);

    // Other clients fill the rest, up to the bound of all.
    std::vector<std::shared_ptr<FNIPCConnection>> others;
    for (int pid = 6000; pid < 6006; ++pid) {
        // The vector keeps the connections open, as a client's cards go when its connection ends.
        others.push_back(connect(GWAuditToken::tokenWithFields({.pid = pid})));
        send("setCardItems:forControllerWithIdentifier:", {batch("o" + std::to_string(pid) + "-", 20), "other" + std::to_string(pid)},
             others.back());
    }
    // The first client holds 16 and the next three add 16 of their 20 each, which makes 64. The
    // last three clients find no room left.
    EXPECT_EQ(total(), HTCardItemsController::kMaximumCards);
    EXPECT_EQ(shownCards().size(), HTCardItemsController::kMaximumCards);
    EXPECT_LT(listView()->tableView()->visibleCells().size(), HTCardItemsController::kMaximumCards);

    // One client's end leaves room for the others.
    others.front()->invalidate();
    runUntilIdle();
    // The client with pid 6000 held 16 cards, so 64 drops to 48. Cards refused earlier are not
    // brought back to fill the gap.
    EXPECT_EQ(total(), HTCardItemsController::kMaximumCards - HTCardItemsController::kMaximumCardsPerClient);
}

} // namespace
