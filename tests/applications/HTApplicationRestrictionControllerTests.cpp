/*
 * Exercises HTApplicationRestrictionController through two inputs, profile settings and device
 * answers, and checks what it then restricts and which tags it posts. The fixture installs three
 * bundles, drains the run loop, registers a recorder and only then starts posting. Each test
 * changes an input, drains the loop again and compares the controller's direct answers with the
 * newest recorded post. The registry, the application library and the profile connection are
 * shared instances, so changes made within a test build on one another.
 */
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHApplicationLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Keeps every state the controller posts.
class TagRecorder : public HTApplicationRestrictionObserver {
public:
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(HTApplicationRestrictionController&,
                                                                      const std::set<std::string>& visible,
                                                                      const std::set<std::string>& hidden) override
    {
        // Both sets are copied, so a recorded post keeps its contents whatever the controller does
        // with its own sets afterwards.
        posts.push_back({visible, hidden});
    }
    struct Post {
        std::set<std::string> visible, hidden;
    };
    // Oldest first: back() is the latest state, and size() counts the notifications received.
    std::vector<Post> posts;
};

// The rank is what a maximum rating is compared with; leaving out the tags gives an empty array,
// not a missing key.
FNValue rankedBundle(const std::string& identifier, std::int64_t rank, FNValue tags = FNValue::array({}))
{
    return FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                {"FCBundleExecutable", identifier},
                                {"HTApplicationType", "User"},
                                {"HTRatingRank", rank},
                                {"HTAppTags", tags}});
}

// The demo phone's registry with two rated applications and one of the maker's (whose tags count)
// tagged with a device question, posting from the start.
class HTApplicationRestrictionControllerTest : public testing::Test {
protected:
    HTApplicationRestrictionControllerTest()
    {
        // The answer starts as false before the registry is fetched, so that turning it true later
        // is a real change and must cause a post.
        DQSetAnswerForTesting("example-feature", FNValue(false));
        registry_ = HTApplicationController::sharedInstance();
        auto library = SHApplicationLibrary::sharedInstance();
        library->installApplicationBundle("Teen", rankedBundle("com.example.teen", 300));
        library->installApplicationBundle("Mature", rankedBundle("com.example.mature", 400));
        library->installApplicationBundle("Tagged", rankedBundle("com.varnel.tagged", 100, FNValue::array({"example-feature", "not-a-question"})));
        FNRunLoopTesting::runUntilIdleForTesting();
        controller_ = registry_->restrictionController();
        // The recorder has to be registered before posting begins, or it could miss the first
        // state, and the tests call back() on its list.
        controller_->addObserver(recorder_);
        controller_->beginPostingChanges();
    }
    void setProfile(const std::string& setting, const FNValue& value)
    {
        // A null FNValue takes the setting away again. The loop is drained afterwards so that
        // callers see the state that follows from the new value.
        MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(value, setting);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    bool restricted(const std::string& identifier) const { return controller_->isApplicationIdentifierRestricted(identifier); }

    // Members are built in declaration order and before the constructor's body, so the clock, the
    // device and the log capture are in place when the registry is first fetched.
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    FNLogCapture log_;
    std::shared_ptr<HTApplicationController> registry_;
    std::shared_ptr<HTApplicationRestrictionController> controller_;
    std::shared_ptr<TagRecorder> recorder_ = std::make_shared<TagRecorder>();
};

} // namespace

// What profiles restrict: named identifiers, everything off the allow-list, and ratings above the
// maximum (the maximum itself is allowed); restricted identifiers are hidden tags.
TEST_F(HTApplicationRestrictionControllerTest, ProfilesRestrictApplications)
{
    struct Case {
        const char* what;
        std::string setting;
        FNValue value;
        std::set<std::string> restrictedOnes;
        std::set<std::string> allowedOnes;
    };
    // The rows run in order against one controller, so a null row clears each setting before the
    // next rule is tried; reordering them would mix rules. With a maximum of 300, rank 300 stays
    // allowed and rank 400 is restricted.
    const Case cases[] = {
        {"nothing", MNFeatureMaximumAppsRating, FNValue(), {}, {"com.example.teen", "com.example.mature"}},
        {"a maximum rating", MNFeatureMaximumAppsRating, FNValue(300), {"com.example.mature"}, {"com.example.teen"}},
        {"no maximum again", MNFeatureMaximumAppsRating, FNValue(), {}, {"com.example.mature"}},
        {"restricted identifiers", MNSettingRestrictedAppBundleIDs, FNValue::array({"com.example.teen"}), {"com.example.teen"},
         {"com.example.mature"}},
        {"no restricted identifiers", MNSettingRestrictedAppBundleIDs, FNValue(), {}, {"com.example.teen"}},
        {"an allow-list", MNSettingWhitelistedAppBundleIDs, FNValue::array({"com.example.teen"}),
         {"com.example.mature", "com.varnel.tagged", "com.varnel.calculator"}, {"com.example.teen"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        setProfile(test.setting, test.value);
        for (const std::string& identifier : test.restrictedOnes) {
            EXPECT_TRUE(restricted(identifier)) << identifier;
            EXPECT_TRUE(recorder_->posts.back().hidden.contains(identifier)) << identifier;
        }
        for (const std::string& identifier : test.allowedOnes)
            EXPECT_FALSE(restricted(identifier)) << identifier;
        // This literal tag is expected among the hidden ones in every row, even when no identifier
        // is restricted.
        EXPECT_TRUE(recorder_->posts.back().hidden.contains("hidden"));
    }
}

// A tag that names a device question is visible once the device answers it true, and observers
// hear of it at once; a tag that is no question changes nothing. Recomputing without a change, or
// adding an observer already there, posts nothing.
TEST_F(HTApplicationRestrictionControllerTest, TagsFollowTheDevicesAnswers)
{
    // Stops the test here if nothing was posted, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder_->posts.empty());
    EXPECT_FALSE(recorder_->posts.back().visible.contains("example-feature"));
    EXPECT_FALSE(controller_->enabledTags().contains("not-a-question"));
    const std::size_t before = recorder_->posts.size();
    controller_->updateRestrictions();
    // If the recorder were registered twice, the change below would add two posts, not the one
    // expected.
    controller_->addObserver(recorder_);
    EXPECT_EQ(recorder_->posts.size(), before);

    DQSetAnswerForTesting("example-feature", FNValue(true));
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(recorder_->posts.size(), before + 1);
    EXPECT_TRUE(recorder_->posts.back().visible.contains("example-feature"));
    EXPECT_TRUE(recorder_->posts.back().visible.contains(HTNonDefaultSystemAppTag));
}
