#include "testrecipes/HTTestRecipeTestCase.h"

#include "foundation/FNDate.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "testrecipes/HTDataProviderRecipe.h"
#include "testrecipes/HTTestDataProvider.h"
#include "testrecipes/HTTestDataProvider2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kHTDataProviderTestsSection = "com.varnel.hearth.test";

class HTDataProviderRecipeTest : public HTTestRecipeTestCase {
protected:
    static std::shared_ptr<POBulletin> published(const std::string& identifier)
    {
        for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSectionOnFeed(kHTDataProviderTestsSection, 0xFFFFFFFFu))
            if (auto request = std::dynamic_pointer_cast<POBulletinRequest>(bulletin); request && request->publisherBulletinID() == identifier)
                return bulletin;
        return nullptr;
    }
    std::shared_ptr<PODataProviderConnection> connection() const { return hearth()->postwallConnection(); }
    // What the provider answers the server for the destination.
    std::optional<PORemoteDataProvider::Bulletins> requestBulletins(std::uint32_t destination)
    {
        std::optional<PORemoteDataProvider::Bulletins> answer;
        bool answered = false;
        connection()->requestBulletinsForSectionID(kHTDataProviderTestsSection, {destination}, [&](auto bulletins) {
            answer = std::move(bulletins);
            answered = true;
        });
        runUntilIdle();
        EXPECT_TRUE(answered);
        return answer;
    }
    static std::vector<std::string> identifiers(const PORemoteDataProvider::Bulletins& bulletins)
    {
        std::vector<std::string> found;
        for (const auto& bulletin : bulletins)
            found.push_back(bulletin->publisherBulletinID());
        return found;
    }
};

} // namespace

// Presses add "0", add "1", update "1" with the third press's date, then add "2"; each goes to
// destinations 14 of the section, which the first press declared with its two subsections.
TEST_F(HTDataProviderRecipeTest, PressesAddAndUpdateNumberedBulletins)
{
    choose("HTDataProviderRecipe");
    ASSERT_TRUE(activeRecipe<HTDataProviderRecipe>());
    volumeUp();
    auto first = published("0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "Notification 0");
    EXPECT_EQ(first->message(), "Message");
    EXPECT_EQ(first->sectionID(), kHTDataProviderTestsSection);
    EXPECT_EQ(first->subsectionIDs(), std::vector<std::string>{"com.varnel.hearth.test.fruit"});
    EXPECT_EQ(first->defaultAction()->launchBundleID(), "com.varnel.calendar");
    ASSERT_EQ(first->supplementaryActions().size(), 2u);
    EXPECT_EQ(first->supplementaryActions()[0]->identifier(), "ripe");
    EXPECT_EQ(first->supplementaryActions()[1]->appearance()->title(), "Rotten");
    // Destinations 14 alert in the section's style (banners, on the car screen too), and list,
    // wait on the lock screen and sound.
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID(first->bulletinID()), 0x9Bu);
    EXPECT_TRUE(log_.contains("-[HTTestDataProvider init]"));

    advance(5);
    volumeDown();
    ASSERT_TRUE(published("1"));
    EXPECT_EQ(published("1")->message(), "Message");
    advance(5);
    const double thirdPress = FNDate::now().timeIntervalSinceReferenceDate;
    volumeUp();
    EXPECT_EQ(published("1")->message(), "Message [UPDATE]");
    EXPECT_EQ(published("1")->date(), thirdPress);
    EXPECT_EQ(published("0")->message(), "Message");
    advance(5);
    volumeUp();
    ASSERT_TRUE(published("2"));
    EXPECT_EQ(published("2")->message(), "Message");

    auto sections = POServer::sharedInstance()->_sectionInfos();
    auto section = std::ranges::find_if(sections, [](const auto& info) { return info->sectionID() == kHTDataProviderTestsSection; });
    ASSERT_NE(section, sections.end());
    EXPECT_EQ((*section)->displayName(), "Produce");
    EXPECT_EQ((*section)->pushSettings(), 63u);
    ASSERT_EQ((*section)->subsections().size(), 2u);
    EXPECT_EQ((*section)->subsections()[1].subsectionID, "com.varnel.hearth.test.vegetable");
}

// The server gets every kept bulletin except for destinations 16 and 32; after a clearing a
// used identifier is added afresh; clearing by date or by bulletin forgets only those.
TEST_F(HTDataProviderRecipeTest, AnswersAndClearingsOfTheServer)
{
    choose("HTDataProviderRecipe");
    for (int press = 0; press < 4; ++press) {
        volumeUp();
        advance(10);
    }
    for (std::uint32_t destination : {16u, 32u})
        EXPECT_EQ(requestBulletins(destination), std::nullopt) << destination;
    auto all = requestBulletins(2);
    ASSERT_TRUE(all);
    EXPECT_EQ(identifiers(*all), (std::vector<std::string>{"0", "1", "2"}));

    std::optional<FNValue> cleared;
    connection()->clearAllBulletinsForSectionID(kHTDataProviderTestsSection, [&](FNValue info) { cleared = info; });
    runUntilIdle();
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->isDate());
    EXPECT_TRUE(requestBulletins(2)->empty());
    volumeUp(); // fifth: "2" again, added rather than updated
    EXPECT_EQ(published("2")->message(), "Message");
    ASSERT_EQ(HTTestDataProvider::sharedInstance()->bulletinRequests().size(), 1u);

    // "2" dates from the fifth press; "3", added 10 s later, is updated (and so dated) 10 s after.
    const double fifthPress = FNDate::now().timeIntervalSinceReferenceDate - 0.5;
    advance(10);
    volumeUp();
    advance(10);
    volumeUp();
    connection()->clearBulletinsForSectionIDFromDateToDate(kHTDataProviderTestsSection, fifthPress, fifthPress + 15, nullptr);
    runUntilIdle();
    EXPECT_EQ(identifiers(*requestBulletins(2)), (std::vector<std::string>{"3"}));
    connection()->clearBulletinsForSectionID(kHTDataProviderTestsSection, {published("3")}, nullptr);
    runUntilIdle();
    EXPECT_TRUE(requestBulletins(2)->empty());
    EXPECT_TRUE(log_.contains("-[HTTestDataProvider clearedInfoForBulletins:lastClearedInfo:]"));
}

// Publishing on the main thread while the connection's queue reads and clears the same list
// loses and breaks nothing.
TEST_F(HTDataProviderRecipeTest, TheListIsSafeFromTheConnectionsQueue)
{
    choose("HTDataProviderRecipe");
    auto recipe = activeRecipe();
    recipe->handleVolumeIncrease();
    runUntilIdle();
    int answers = 0;
    for (int round = 0; round < 200; ++round) {
        connection()->requestBulletinsForSectionID(kHTDataProviderTestsSection, {2}, [&](auto bulletins) { answers += bulletins ? 1 : 0; });
        if (round % 50 == 49)
            connection()->clearAllBulletinsForSectionID(kHTDataProviderTestsSection, nullptr);
        recipe->handleVolumeIncrease();
    }
    runUntilIdle();
    EXPECT_EQ(answers, 200);
    for (const auto& bulletin : HTTestDataProvider::sharedInstance()->bulletinRequests())
        EXPECT_EQ(bulletin->sectionID(), kHTDataProviderTestsSection);
}

// The second provider interrupts with one fixed bulletin per publication.
TEST_F(HTDataProviderRecipeTest, TheSecondProviderInterrupts)
{
    HTTestDataProvider2::sharedInstance()->publish();
    HTTestDataProvider2::sharedInstance()->publish();
    runUntilIdle();
    auto bulletins = POServer::sharedInstance()->_bulletinsInSectionOnFeed("com.varnel.test_provider2", 0x2);
    ASSERT_EQ(bulletins.size(), 2u);
    EXPECT_EQ(bulletins[1]->title(), "Remote Notification!");
    EXPECT_EQ(bulletins[1]->message(), "Hello there.");
    EXPECT_EQ(std::dynamic_pointer_cast<POBulletinRequest>(bulletins[1])->publisherBulletinID(), "2");
    EXPECT_EQ(bulletins[1]->defaultAction()->launchBundleID(), "com.varnel.Preferences");
}
