/*
 * Runs a provider connection against the process's shared bulletin server. Each test adds a
 * provider, works through the proxy it gets back, lets the queues run dry with settle(), and then
 * reads the server's sections and bulletins or the provider's own counters. Bulletins of other
 * sections are published straight to the server, past the proxy, to show that the proxy's work
 * stays within its own section.
 */
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSection = "com.example.alarms";

// A provider with a section of its own and one subtype's parameters, counting its loads.
struct LoadingProvider : PORemoteDataProvider {
    // Raised by dataProviderDidLoad(), so 0 before settle() and 1 after shows both that loading is
    // deferred and that it happens once.
    int loads = 0;
    std::vector<std::string> responses;
    std::string sectionIdentifier() override { return kSection; }
    // The push setting 18 marks this default: tests store 3 or 7 from elsewhere and tell by the
    // number which section info the server holds.
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override
    {
        auto info = POSectionInfo::defaultSectionInfoForType(0);
        info->setSectionID(kSection);
        info->setPushSettings(18);
        return info;
    }
    // Only subtype 1 gets parameters. Requests are made with subtype 0 unless told otherwise, so
    // they serve as the case without any.
    std::optional<POSectionParameters> sectionParameters() override
    {
        POSectionParameters parameters;
        POSectionSubtypeParameters& alarm = parameters.parametersForSubtype(1);
        alarm.alternateActionLabel = "snooze";
        alarm.canBeSilencedByMenuButtonPress = false;
        alarm.preventLock = true;
        alarm.ignoresQuietMode = true;
        return parameters;
    }
    void dataProviderDidLoad() override { ++loads; }
    void handleBulletinActionResponse(const POBulletinResponse& response) override
    {
        // Joins the three parts with spaces so that one string comparison checks action, publisher
        // identifier and section together.
        responses.push_back(response.actionID + " " + response.bulletinPublisherID + " " + response.sectionID);
    }
};

// Leaves the server's bulletin ID and the section unset, as the proxy supplies them. A test that
// publishes directly to the server sets both itself.
std::shared_ptr<POBulletinRequest> request(const std::string& publisherID, const std::string& recordID, int subtype = 0)
{
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setPublisherBulletinID(publisherID);
    bulletin->setRecordID(recordID);
    bulletin->setSectionSubtype(subtype);
    return bulletin;
}

// Each test gets a fresh connection and provider, but the server is the shared instance.
class PODataProviderConnectionTest : public testing::Test {
protected:
    void SetUp() override { POServer::sharedInstance()->setAllowsPublication(true); }
    // Must come between a call on the connection or proxy and any check of its effect, because
    // that work is queued and not done when the call returns.
    static void settle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    static std::vector<std::string> publisherIDsInSection()
    {
        std::vector<std::string> found;
        for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSection(kSection))
            found.push_back(bulletin->publisherBulletinID());
        // Sorted so that expectations do not depend on the order in which the server lists its
        // bulletins.
        std::ranges::sort(found);
        return found;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<PODataProviderConnection> connection_ = std::make_shared<PODataProviderConnection>("com.example.host");
    std::shared_ptr<LoadingProvider> provider_ = std::make_shared<LoadingProvider>();
};

} // namespace

// Adding a provider gives the server its section and parameters, and only then tells the provider
// it is loaded; a section the server already keeps is not overwritten by the default.
TEST_F(PODataProviderConnectionTest, AddingLoadsTheSectionThenTellsTheProvider)
{
    auto server = POServer::sharedInstance();
    // Stored before the provider is added, with 3 where the provider's default has 18, so the
    // value read after loading tells which one won.
    auto kept = std::make_shared<POSectionInfo>(kSection, 3);
    kept->setVersion(1);
    server->setSectionInfo(kept);
    auto proxy = connection_->addDataProvider(provider_);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(provider_->loads, 0) << "loading happens on the queues";
    settle();
    EXPECT_EQ(provider_->loads, 1);
    auto info = server->sectionInfoForSectionID(kSection);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pushSettings(), 3u) << "the kept section stays";
    EXPECT_EQ(info->version(), 1);
    EXPECT_EQ(server->parametersForSectionID(kSection).subtypes.count(1), 1u);

    // Without a kept section the provider's default is taken, also over one the server made up
    // from the section's first bulletin.
    auto other = std::make_shared<PODataProviderConnection>("com.example.other");
    // Overrides the identifier but not the default section info, which still names
    // com.example.alarms. The last check of this test therefore shows that the info is filed and
    // labelled under the provider's own section.
    struct Fresh : LoadingProvider {
        std::string sectionIdentifier() override { return "com.example.fresh"; }
    };
    // Published before any provider exists for the section, which makes the server create section
    // info by itself; the provider's 18 must then replace it.
    auto first = request("early", "r");
    first->setBulletinID("early");
    first->setSectionID("com.example.fresh");
    server->publishBulletinForFeedsPlayLightsAndSirens(first, 0x1, false);
    ASSERT_NE(server->sectionInfoForSectionID("com.example.fresh"), nullptr);
    other->addDataProvider(std::make_shared<Fresh>());
    settle();
    info = server->sectionInfoForSectionID("com.example.fresh");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pushSettings(), 18u);
    EXPECT_EQ(info->sectionID(), "com.example.fresh") << "a section is always the provider's own";
}

// The handler sees a copy of what the server keeps; its answer is kept (in the proxy's own
// section), no answer leaves the section as it was.
TEST_F(PODataProviderConnectionTest, UpdatesTheKeptSectionInfoThroughAHandler)
{
    auto proxy = connection_->addDataProvider(provider_);
    settle();
    std::shared_ptr<POSectionInfo> seen;
    // Alters the object it is handed but returns nothing. The copy then reads 99 while the server
    // still has 18, so a change takes effect only by being returned.
    proxy->updateSectionInfoWithHandler([&seen](const std::shared_ptr<POSectionInfo>& stored) {
        seen = stored;
        stored->setPushSettings(99);
        return nullptr;
    });
    settle();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->pushSettings(), 99u);
    EXPECT_EQ(POServer::sharedInstance()->sectionInfoForSectionID(kSection)->pushSettings(), 18u)
        << "changing the copy changes nothing";
    // Answers with info for a different section. The setting 7 must arrive under
    // com.example.alarms, and no section com.example.elsewhere may appear.
    proxy->updateSectionInfoWithHandler([](const std::shared_ptr<POSectionInfo>&) {
        auto replaced = std::make_shared<POSectionInfo>("com.example.elsewhere", 7);
        replaced->setVersion(1);
        return replaced;
    });
    settle();
    auto info = POServer::sharedInstance()->sectionInfoForSectionID(kSection);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pushSettings(), 7u);
    EXPECT_EQ(info->version(), 1);
    EXPECT_EQ(POServer::sharedInstance()->sectionInfoForSectionID("com.example.elsewhere"), nullptr);
}

// Bulletins go out with their subtype's parameters, and come back by publisher identifier or by
// record, only within the proxy's section.
TEST_F(PODataProviderConnectionTest, PublishesWithSubtypeParametersAndWithdrawsByRecord)
{
    auto proxy = connection_->addDataProvider(provider_);
    settle();
    // Records and subtypes are crossed: "wake" holds p1 with parameters and p2 without, "nap"
    // holds p3 and p4, both of subtype 1. Withdrawing by record can thus be told apart from
    // selecting by subtype.
    auto alarm = request("p1", "wake", 1);
    auto plain = request("p2", "wake");
    auto other = request("p3", "nap", 1);
    auto labelled = request("p4", "nap", 1);
    labelled->setAlternateActionLabel("its own");
    for (const auto& bulletin : {alarm, plain, other, labelled})
        proxy->addBulletinForDestinations(bulletin, 0x1);
    // Names a foreign section but goes through the proxy, so it is expected among this section's
    // bulletins as p5.
    auto strayed = request("p5", "nap");
    strayed->setSectionID("com.example.foreign");
    proxy->addBulletinForDestinations(strayed, 0x1);
    // Another publisher's bulletin of the same record.
    auto foreign = request("f1", "wake");
    // Goes directly to the server, so it really belongs to the foreign section while sharing the
    // record "wake" with p1 and p2.
    foreign->setBulletinID("foreign");
    foreign->setSectionID("com.example.foreign");
    POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(foreign, 0x1, false);
    settle();
    EXPECT_EQ(publisherIDsInSection(), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"})) << "a provider keeps to its section";
    // Reads the very request objects handed to the proxy: the subtype's parameters are written
    // onto them, and ignoresQuietMode shows up as bulletinAlertShouldOverrideQuietMode().
    EXPECT_FALSE(alarm->canBeSilencedByMenuButtonPress());
    EXPECT_TRUE(alarm->preventLock());
    EXPECT_TRUE(alarm->bulletinAlertShouldOverrideQuietMode());
    EXPECT_EQ(alarm->alternateActionLabel(), std::optional<std::string>("snooze"));
    EXPECT_EQ(labelled->alternateActionLabel(), std::optional<std::string>("its own")) << "a bulletin's own label wins";
    EXPECT_TRUE(plain->canBeSilencedByMenuButtonPress()) << "a subtype without parameters keeps its own";
    EXPECT_FALSE(plain->alternateActionLabel());

    // Takes p1 and p2 whatever their subtype, and leaves p3, p4 and p5, which have the record
    // "nap".
    proxy->withdrawBulletinsWithRecordID("wake");
    settle();
    EXPECT_EQ(publisherIDsInSection(), (std::vector<std::string>{"p3", "p4", "p5"}));
    proxy->withdrawBulletinWithPublisherBulletinID("p3");
    // An identifier the section does not have is ignored; only p3 goes, leaving p4 and p5.
    proxy->withdrawBulletinWithPublisherBulletinID("unknown");
    settle();
    EXPECT_EQ(publisherIDsInSection(), (std::vector<std::string>{"p4", "p5"}));
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("foreign"), 0x1u) << "another section's bulletin stays";
}

// A person's answer to a provider's bulletin goes to that provider, named by its publisher
// identifier; answers to bulletins it no longer has, or of other sections, do not.
TEST_F(PODataProviderConnectionTest, HandsAnswersToTheSectionsProvider)
{
    auto proxy = connection_->addDataProvider(provider_);
    settle();
    auto alarm = request("p1", "wake", 1);
    proxy->addBulletinForDestinations(alarm, 0x1);
    auto foreign = request("f1", "wake");
    foreign->setBulletinID("foreign");
    foreign->setSectionID("com.example.foreign");
    POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(foreign, 0x1, false);
    settle();
    POObserver observer;
    // Both answers use the same action, so the single recorded response, naming p1, shows that the
    // bulletin's section decides who hears it.
    observer.sendResponseForBulletinAction(alarm, "alarm.snooze");
    observer.sendResponseForBulletinAction(foreign, "alarm.snooze");
    settle();
    EXPECT_EQ(provider_->responses, std::vector<std::string>{"alarm.snooze p1 com.example.alarms"});
    proxy->withdrawBulletinWithPublisherBulletinID("p1");
    settle();
    // The test still holds the withdrawn request, so an observer can answer it; the response count
    // must stay at 1.
    observer.sendResponseForBulletinAction(alarm, "alarm.dismiss");
    settle();
    EXPECT_EQ(provider_->responses.size(), 1u) << "a withdrawn bulletin's answer goes nowhere";
}

// A hostile provider cannot reach past its own section: one without a section is refused, and a
// bulletin that names another section's server identifier, by publishing or modifying, stays a
// bulletin of its own section and leaves the other one as it was.
TEST_F(PODataProviderConnectionTest, AProviderCannotReachAnotherSection)
{
    // Set up before the first call because both the refusal below and the renaming message near
    // the end are looked up in it.
    FNLogCapture log;
    struct Nameless : LoadingProvider {
        std::string sectionIdentifier() override { return ""; }
    };
    // The refusal is immediate: the null proxy comes back before the queues run. The check after
    // settle() shows that nothing was stored under the empty identifier later either.
    EXPECT_EQ(connection_->addDataProvider(std::make_shared<Nameless>()), nullptr);
    EXPECT_TRUE(log.contains("Refusing a data provider on com.example.host without a section identifier"));
    settle();
    EXPECT_EQ(POServer::sharedInstance()->sectionInfoForSectionID(""), nullptr);

    auto proxy = connection_->addDataProvider(provider_);
    auto foreign = request("f1", "trip");
    // Follows the section/publisher form that the proxy gives its own bulletins, so the identifier
    // claimed below matches an existing bulletin exactly.
    foreign->setBulletinID("com.example.foreign/f1");
    foreign->setSectionID("com.example.foreign");
    foreign->setTitle("Boarding");
    POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(foreign, 0x1, false);
    settle();
    // The first round publishes and the second modifies, each with a new request making the same
    // claim, so both ways in are held to the same rule.
    for (const bool modify : {false, true}) {
        auto forged = request("p1", "trip");
        forged->setBulletinID("com.example.foreign/f1");
        forged->setSectionID("com.example.foreign");
        forged->setTitle("Cancelled");
        if (modify)
            proxy->modifyBulletin(forged);
        else
            proxy->addBulletinForDestinations(forged, 0x1);
        settle();
        // The identifier is rebuilt from the proxy's section and the publisher identifier, here
        // com.example.alarms/p1, whatever the request carried. Both rounds arrive at the same one,
        // which is why the section ends with a single p1.
        EXPECT_EQ(forged->bulletinID(), std::string(kSection) + "/p1");
        EXPECT_EQ(forged->sectionID(), kSection);
    }
    EXPECT_TRUE(log.contains("Data provider for section com.example.alarms named its bulletin com.example.foreign/f1; known as "
                             "com.example.alarms/p1"));
    auto kept = POServer::sharedInstance()->_bulletinsInSection("com.example.foreign");
    ASSERT_EQ(kept.size(), 1u);
    // The title would read "Cancelled" had either round reached the foreign bulletin.
    EXPECT_EQ(kept.front()->title(), "Boarding");
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("com.example.foreign/f1"), 0x1u);
    EXPECT_EQ(publisherIDsInSection(), std::vector<std::string>{"p1"});
}
