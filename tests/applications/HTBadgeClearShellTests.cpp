#include "applications/HTApplication.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "stagehand/SHSimulatedApplicationNotifications.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kHeadlines = "com.example.newsreader";
// A system application whose own notification comes 20 s after the start.
constexpr const char* kMessages = "com.varnel.Messages";

// The demo phone whose news reader (a user application) delivers a notification 5 s after the
// session starts, with the messages application's at 20 s; both have come.
class HTBadgeClearShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Headlines.app/Info.plist";
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(info && info->isDictionary());
        info->set("SHSimulatedNotifications",
                  FNValue::array({FNValue::dictionary(
                      {{"SHAfter", 5.0}, {"SHTitle", "Morning edition"}, {"SHMessage", "The day's first stories"}})}));
        writePlist(path, *info);
        HTUnlockedShellTestCase::SetUp();
        SHSimulatedApplicationNotifications::start();
        advance(21);
        runUntilIdle();
    }
    static std::size_t delivered(const std::string& bundleIdentifier)
    {
        return POServer::sharedInstance()->_bulletinsInSection(bundleIdentifier).size();
    }
};

} // namespace

// Clearing a user application's badge takes its delivered notifications back; another badge in
// its place keeps them, and a system application's cleared badge never takes them.
TEST_F(HTBadgeClearShellTest, ClearingTheBadgeTakesTheNotificationsBack)
{
    ASSERT_EQ(delivered(kHeadlines), 1u);
    ASSERT_EQ(delivered(kMessages), 1u);
    auto headlines = app(kHeadlines);
    headlines->setBadge(FNValue(2));
    headlines->setBadge(FNValue(3));
    runUntilIdle();
    EXPECT_EQ(delivered(kHeadlines), 1u) << "a badge for a badge";
    headlines->setBadge(FNValue(0));
    runUntilIdle();
    EXPECT_EQ(delivered(kHeadlines), 0u);

    auto messages = app(kMessages);
    messages->setBadge(FNValue(1));
    messages->setBadge(FNValue());
    runUntilIdle();
    EXPECT_EQ(delivered(kMessages), 1u) << "a system application keeps its notifications";
}
