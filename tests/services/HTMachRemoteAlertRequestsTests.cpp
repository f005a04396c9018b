/*
 * Sends the present request (2000094) and the activity query (2000095) to the main service as
 * peers with different entitlements, then checks the reply, the log, the active workspace alert
 * and the posted distributed notifications. The fixture first offers one view controller class
 * under a test service name, and the helpers send that service name with their requests. Refusals
 * must leave no alert and no post behind; the accepted request is followed from activation through
 * dismissal.
 */
#include "services/HTMachServicesTestCase.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "foundation/FNDistributedNotificationCenter.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "services/HTMachServices.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kAlertRequestService = "com.varnel.test.remote";
constexpr const char* kAlertRequestClass = "CheckViewController";
constexpr const char* kActivateAlertEntitlement = "com.varnel.hearth.activateRemoteAlert";

class HTMachRemoteAlertRequestsTest : public HTMachServicesTestCase {
protected:
    void SetUp() override
    {
        HTMachServicesTestCase::SetUp();
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(kAlertRequestService, kAlertRequestClass);
    }
    // The deactivation name defaults to the null name, so a test that cares only about activation
    // can leave it out. The queues are drained before the result goes back, so callers can check
    // the alert and the posts at once; -1 marks a missing reply.
    int presentRemoteAlert(const std::shared_ptr<GWAuditToken>& from, const FNValue& options, const std::string& activated = "test.activated",
                           const std::string& deactivated = HTSUINullNotificationName)
    {
        auto reply = call(kHTMainServiceName,
                          MPRequestBuilder(2000094).string(kAlertRequestService).propertyList(options).string(activated).string(deactivated).build(), from);
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? reply->result() : -1;
    }
    // Keeps a refusal apart from an inactive alert: a nonzero result gives nullopt, while an
    // answered query gives true or false from the first result word.
    std::optional<bool> isActive(const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000095).string(kAlertRequestService).string(kAlertRequestClass).build(), from);
        if (!reply || reply->result() != 0)
            return std::nullopt;
        return reply->word(0) != 0;
    }
    static std::vector<FNDistributedNotificationCenter::Post> posts()
    {
        return FNDistributedNotificationCenter::defaultCenter()->postedNotificationsForTesting();
    }
};

// The car option needs the car entitlement and the log names the option; a request without a
// view controller class is refused instead of claimed as done.
TEST_F(HTMachRemoteAlertRequestsTest, RefusalsNameWhatIsMissing)
{
    // Holds the general entitlement but not the car one, so the first refusal below comes from the
    // car option alone.
    auto plain = daemon("com.varnel.plain", {kActivateAlertEntitlement});
    FNLogCapture log;
    const FNValue car = FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kAlertRequestClass}, {HTSUIRemoteAlertOptionCarDisplay, true}});
    EXPECT_EQ(presentRemoteAlert(plain, car), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.auriga.activateRemoteAlert required to use _HTXXPresentRemoteAlert with "
                             "HTSUIRemoteAlertOptionAuriga option"));
    EXPECT_EQ(presentRemoteAlert(daemon("com.varnel.stranger"), FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kAlertRequestClass}})), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.activateRemoteAlert required to use _HTXXPresentRemoteAlert"));
    // This peer is entitled and asks for no car display, so the 5 here comes from the empty
    // options, which name no class.
    EXPECT_EQ(presentRemoteAlert(plain, FNValue::dictionary()), 5);
    EXPECT_EQ(isActive(daemon("com.varnel.stranger")), std::nullopt);
    EXPECT_FALSE(HTWorkspaceActiveAlert());
    EXPECT_TRUE(posts().empty());
}

// An entitled request brings the alert up and posts {"activated": YES} at once-delivery; the null
// name posts nothing when it goes; the alert answers as active while it is up.
TEST_F(HTMachRemoteAlertRequestsTest, PresentedAlertPostsItsActivation)
{
    auto peer = daemon("com.varnel.presenter", {kActivateAlertEntitlement});
    EXPECT_EQ(isActive(peer), std::optional<bool>(false));
    ASSERT_EQ(presentRemoteAlert(peer, FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kAlertRequestClass}})), 0);
    auto alert = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(isActive(peer), std::optional<bool>(true));
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].name, "test.activated");
    EXPECT_EQ(posts()[0].userInfo, FNValue::dictionary({{"activated", true}}));
    EXPECT_TRUE(posts()[0].deliverImmediately);
    alert->remoteViewController()->dismiss();
    settle();
    EXPECT_FALSE(HTWorkspaceActiveAlert());
    // The list still holds the activation post, so a count of one means that the dismissal added
    // none.
    EXPECT_EQ(posts().size(), 1u) << "the null name asks for no deactivation post";
}

} // namespace
