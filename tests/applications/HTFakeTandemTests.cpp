#include "applications/HTFakeTandem.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalTandemDefaults.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The recommender on a device of its own, configured through the defaults it reads.
class HTFakeTandemTest : public testing::Test {
protected:
    ~HTFakeTandemTest() override { configure(FNValue(), FNValue()); }

    static void configure(const FNValue& triggers, const FNValue& apps)
    {
        HTDefaults::localDefaults()->miscellaneousDefaults()->setFakeTandemTriggers(triggers);
        HTDefaults::externalDefaults()->tandemDefaults()->setValueForProperty(apps, "tandemWhitelistedApps");
    }

    // The decision for a push, which arrives on the main queue and never inside the call.
    std::optional<std::int64_t> pushDecision(HTFakeTandem& tandem, const std::string& bundleIdentifier)
    {
        std::optional<std::int64_t> decision;
        tandem.okToLaunchForReasonsWithHandler(bundleIdentifier, {0}, [&decision](std::int64_t answer) {
            decision = answer;
            return answer == 1;
        });
        EXPECT_FALSE(decision);
        FNRunLoopTesting::runUntilIdleForTesting();
        return decision;
    }

    FNTemporaryDevice device_;
};

} // namespace

// Without configured triggers every push is answered 3; with the push trigger and the application
// listed it is answered 1; a change of the settings counts at the next push.
TEST_F(HTFakeTandemTest, PushDecisions)
{
    HTFakeTandem tandem;
    configure(FNValue(), FNValue::array({"com.example.feed"}));
    EXPECT_EQ(pushDecision(tandem, "com.example.feed"), 3);
    configure(FNValue::array({HTFakeTandemTriggerPushNotification}), FNValue::array({"com.example.feed"}));
    EXPECT_EQ(pushDecision(tandem, "com.example.feed"), 1);
    EXPECT_EQ(pushDecision(tandem, "com.example.other"), 3);
}

// A configured trigger recommends the listed applications through the handler, later on the main
// queue; with an empty list it calls nothing.
TEST_F(HTFakeTandemTest, TriggersRecommend)
{
    HTFakeTandem tandem;
    std::vector<std::vector<std::string>> recommended;
    tandem.setAppLaunchRecommendationHandler([&recommended](const std::vector<std::string>& apps) {
        recommended.push_back(apps);
        return apps;
    });
    configure(FNValue::array({HTFakeTandemTriggerUnlock}), FNValue::array());
    tandem._handleTrigger(HTFakeTandemTriggerUnlock);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(recommended.empty());

    configure(FNValue::array({HTFakeTandemTriggerUnlock}), FNValue::array({"com.example.feed"}));
    tandem._handleTrigger(HTFakeTandemTriggerWake);
    tandem._handleTrigger(HTFakeTandemTriggerUnlock);
    EXPECT_TRUE(recommended.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recommended, (std::vector<std::vector<std::string>>{{"com.example.feed"}}));
}
