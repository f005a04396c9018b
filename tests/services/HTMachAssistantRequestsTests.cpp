#include "services/HTMachServicesTestCase.h"

#include "assistant/HTAssistantController.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kAssistantEntitlement = "com.varnel.hearth.activateassistant";
constexpr const char* kDateEntitlement = "com.varnel.hearth.overrideDisplayedDate";

class HTMachAssistantRequestsTest : public HTMachServicesTestCase {
protected:
    int activate(std::uint32_t reason, const FNValue& context, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000092).uint32(reason).propertyList(context).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    // The result and the "dismissed" output.
    std::pair<int, bool> deactivate(double duration, bool alternate, const std::shared_ptr<GWAuditToken>& from)
    {
        auto fence = MPPort::make();
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000093).float64(duration).uint8(alternate).port(fence->makeSendRight()).build(), from);
        EXPECT_TRUE(reply);
        return reply ? std::pair{reply->result(), reply->word(0) != 0} : std::pair{-1, false};
    }
    int overrideDate(const std::string& text, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000111).string(text).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    // The assistant's plug-in, whose answers the test sets.
    static std::shared_ptr<HTUIScriptedPluginController> plugins()
    {
        return std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    }
};

// An ordinary activation hands the plug-in event 5 after the interval it asked for, without the
// client's bundle key, and the assistant comes up; an unknown reason, a car activation without a
// car, a declining plug-in and an unentitled caller are refused with their lines.
TEST_F(HTMachAssistantRequestsTest, ActivationReasonsAndRefusals)
{
    auto peer = daemon("com.varnel.dictation", {kAssistantEntitlement});
    FNLogCapture log;
    EXPECT_EQ(activate(2, FNValue::dictionary(), peer), 5);
    EXPECT_TRUE(log.contains("Unsupported HTSAssistantActivationReason: 2"));
    EXPECT_EQ(activate(1, FNValue::dictionary({{"HTSAssistantActivationContextBundleIDKey", "com.varnel.notes"}}), peer), 5);
    EXPECT_TRUE(log.contains("Attempt to activate assistant for car, but no car context was active."));
    EXPECT_EQ(activate(0, FNValue::dictionary(), daemon("com.varnel.plain")), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.activateassistant required to use _HTXXActivateAssistantWithContext"));
    ASSERT_TRUE(plugins());
    plugins()->script().declinesActivationEvents = true;
    EXPECT_EQ(activate(0, FNValue::dictionary(), peer), 5);
    EXPECT_TRUE(log.contains("Assistant doesn't want the activation event: 5"));
    EXPECT_TRUE(plugins()->handledEvents().empty());
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());

    plugins()->script().declinesActivationEvents = false;
    plugins()->script().activationInterval = 0.4;
    EXPECT_EQ(activate(0, FNValue::dictionary({{"HTSAssistantActivationContextBundleIDKey", "com.varnel.notes"}, {"query", "weather"}}), peer), 0);
    EXPECT_EQ(plugins()->preparedEvents(), std::vector<int>{5});
    advance(0.3);
    EXPECT_TRUE(plugins()->handledEvents().empty()) << "the plug-in asked for 0.4 s";
    advance(0.2);
    runUntilIdle();
    ASSERT_EQ(plugins()->handledEvents().size(), 1u);
    EXPECT_EQ(plugins()->handledEvents()[0].event, 5);
    EXPECT_EQ(plugins()->handledEvents()[0].context, FNValue::dictionary({{"query", "weather"}}));
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    EXPECT_TRUE(log.contains("Assistant activated externally with event: 5 "));
}

// A dismissal of 0 s goes without animation or factory, one of 0.25 s with the usual animation
// and a factory of 0.25 s; an unentitled caller or an assistant not shown answers 0 with NO.
TEST_F(HTMachAssistantRequestsTest, DismissalAnimationFollowsTheDuration)
{
    auto peer = daemon("com.varnel.dictation", {kAssistantEntitlement});
    auto assistant = HTAssistantController::sharedInstance();
    FNLogCapture log;
    EXPECT_EQ(deactivate(0, false, peer), (std::pair{0, false}));
    EXPECT_TRUE(log.contains("Assistant could not be deactivated externally because it wasn't visible."));

    assistant->showAssistantView(1);
    runUntilIdle();
    EXPECT_EQ(deactivate(0.25, false, daemon("com.varnel.plain")), (std::pair{0, false}));
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());

    EXPECT_EQ(deactivate(0, true, peer), (std::pair{0, true}));
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    ASSERT_TRUE(assistant->lastDismissal());
    EXPECT_EQ(assistant->lastDismissal()->reason, 3);
    EXPECT_EQ(assistant->lastDismissal()->animation, 0);
    EXPECT_FALSE(assistant->lastDismissal()->duration);
    EXPECT_TRUE(log.contains("Assistant deactivated externally"));

    assistant->showAssistantView(1);
    runUntilIdle();
    EXPECT_EQ(deactivate(0.25, false, peer), (std::pair{0, true}));
    EXPECT_EQ(assistant->lastDismissal()->animation, 1);
    EXPECT_EQ(assistant->lastDismissal()->duration, std::optional<double>(0.25));
    advance(0.3);
    runUntilIdle();
    assistant->showAssistantView(1);
    runUntilIdle();
    EXPECT_EQ(deactivate(0.25, true, peer), (std::pair{0, true}));
    EXPECT_EQ(assistant->lastDismissal()->animation, 2);
}

// A date text pins the displayed date; an empty or unreadable text gives the real date back; an
// unentitled caller is refused without the entitlement named.
TEST_F(HTMachAssistantRequestsTest, DisplayedDateOverride)
{
    auto peer = daemon("com.varnel.demo", {kDateEntitlement});
    auto dates = HTDateTimeController::sharedInstance();
    FNDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(overrideDate("2026-03-04 09:41:00", peer), 0);
    ASSERT_TRUE(dates->overrideDate());
    EXPECT_EQ(formatter.stringFromDate(*dates->overrideDate()), "2026-03-04 09:41:00");
    EXPECT_EQ(overrideDate("", peer), 0);
    EXPECT_FALSE(dates->overrideDate());
    EXPECT_EQ(overrideDate("2026-03-04 09:41:00", peer), 0);
    EXPECT_EQ(overrideDate("tomorrow", peer), 0);
    EXPECT_FALSE(dates->overrideDate());

    FNLogCapture log;
    EXPECT_EQ(overrideDate("2026-03-04 09:41:00", daemon("com.varnel.plain")), 5);
    EXPECT_TRUE(log.contains("Entitlement required to use _HTXXOverrideDisplayedDate"));
    EXPECT_FALSE(dates->overrideDate());
}

// Recognition strings reach the assistant's testing hooks as an in-process notification; bytes
// that are no property list are logged with the handler's name and post nothing.
TEST_F(HTMachAssistantRequestsTest, RecognitionStringsReachTheTestingHooks)
{
    std::vector<FNValue> heard;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTTestingConfigureNextAssistantRecognitionStrings", nullptr, nullptr,
        [&](const std::shared_ptr<FNNotification>& note) { heard.push_back(note->userInfo()); });
    auto peer = daemon("com.varnel.voicetests");
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000082).propertyList(FNValue::array({"call mum", "weather"})).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], FNValue::array({"call mum", "weather"}));

    FNLogCapture log;
    reply = call(kHTMainServiceName, MPRequestBuilder(2000082).outOfLine(FNData{'<', 'x'}).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_TRUE(log.contains("_HTXXSetAssistantRecognitionStrings "));
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
