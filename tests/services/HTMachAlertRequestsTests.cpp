#include "services/HTMachServicesTestCase.h"

#include "foundation/FNLog.h"
#include "alerts/HTMiniAlertController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kContextsFront = "com.varnel.notes";
constexpr const char* kContextsBehind = "com.varnel.calculator";
constexpr const char* kSectionEntitlement = "com.varnel.hearth.alertSuppressionSectionIdentifier";

class HTMachAlertRequestsTest : public HTMachServicesTestCase {
protected:
    int setContexts(int identifier, const FNValue& contexts, const std::string& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(identifier).propertyList(contexts).build(), process(from)->auditToken());
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    static bool suppresses(const std::string& bundleIdentifier, const std::string& context, const std::string& section)
    {
        return app(bundleIdentifier)->shouldSuppressAlertForSuppressionContextsSectionIdentifier({context}, section);
    }
};

// The application in front names contexts for its own section, or with the entitlement for
// another's; an application behind is refused before its argument is read; a malformed argument
// is refused with the line naming its first fault and leaves the contexts as they were.
TEST_F(HTMachAlertRequestsTest, ContextsOfTheApplicationInFront)
{
    launch(kContextsBehind);
    launch(kContextsFront);
    FNLogCapture log;
    const FNValue numberInList = FNValue::dictionary({{kContextsBehind, FNValue::array({"meeting", 42})}});
    EXPECT_EQ(setContexts(2000084, numberInList, kContextsBehind), 5);
    EXPECT_FALSE(log.contains("Invalid argument")) << "refused unread";

    EXPECT_EQ(setContexts(2000083, FNValue::array({"driving"}), kContextsFront), 0);
    EXPECT_TRUE(suppresses(kContextsFront, "driving", kContextsFront));
    EXPECT_EQ(setContexts(2000084, FNValue::dictionary({{kContextsFront, FNValue::array({"meeting"})}}), kContextsFront), 0);
    EXPECT_TRUE(suppresses(kContextsFront, "meeting", kContextsFront));
    EXPECT_FALSE(suppresses(kContextsFront, "driving", kContextsFront)) << "replaced whole";

    EXPECT_EQ(setContexts(2000084, FNValue::dictionary({{kContextsFront, FNValue::array({"meeting", 42})}}), kContextsFront), 5);
    EXPECT_TRUE(log.contains("Invalid argument: 42 must be an FNString _HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary"));
    EXPECT_EQ(setContexts(2000084, FNValue::dictionary({{kContextsFront, "meeting"}}), kContextsFront), 5);
    EXPECT_TRUE(log.contains("Invalid argument: meeting must be an FNArray"));
    EXPECT_EQ(setContexts(2000084, FNValue::array({"meeting"}), kContextsFront), 5);
    EXPECT_TRUE(log.contains("must be an FNDictionary"));
    EXPECT_TRUE(suppresses(kContextsFront, "meeting", kContextsFront));

    const FNValue otherSection = FNValue::dictionary({{"com.varnel.mail", FNValue::array({"focus"})}});
    EXPECT_EQ(setContexts(2000084, otherSection, kContextsFront), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.alertSuppressionSectionIdentifier required for"));
    EXPECT_TRUE(log.contains("to set suppression context on com.varnel.notes using "
                             "_HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary"));
    EXPECT_FALSE(suppresses(kContextsFront, "focus", "com.varnel.mail"));
}

// With the section-identifier entitlement the application in front may name other sections.
TEST_F(HTMachAlertRequestsTest, EntitledApplicationNamesOtherSections)
{
    FNValue granted = FNValue::dictionary({{kSectionEntitlement, true}});
    SHProcessManager::sharedInstance()->setEntitlementsForBundleIdentifier(kContextsFront, granted);
    launch(kContextsFront);
    EXPECT_EQ(setContexts(2000084, FNValue::dictionary({{"com.varnel.mail", FNValue::array({"focus"})}}), kContextsFront), 0);
    EXPECT_TRUE(suppresses(kContextsFront, "focus", "com.varnel.mail"));
}

// A lock asked for with 0 locks the interface, forced past the sources that lock only on their
// own; 1 also turns the passcode lock on at once.
TEST_F(HTMachAlertRequestsTest, LockRequestForceLocks)
{
    auto lockScreen = HTLockScreenManager::sharedInstance();
    ASSERT_FALSE(lockScreen->isUILocked());
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000036).int32(0).build(), daemon("com.varnel.findmy"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runTransitions();
    EXPECT_TRUE(lockScreen->isUILocked());
}

// The application in front notes its mini alert and its end (the last with a fence); one behind
// is not recorded, and a daemon's notes change nothing.
TEST_F(HTMachAlertRequestsTest, MiniAlertNotesOfTheCallingApplication)
{
    launch(kContextsBehind);
    launch(kContextsFront);
    auto notes = [&](int identifier, const std::string& from) {
        MPRequestBuilder request(identifier);
        if (identifier == 2000033)
            request.port(MPPort::make()->makeSendRight());
        auto token = from.empty() ? daemon("com.varnel.alertd") : process(from)->auditToken();
        auto reply = call(kHTMainServiceName, request.build(), token);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    };
    auto controller = HTMiniAlertController::sharedInstance();
    EXPECT_EQ(notes(2000031, kContextsBehind), 0);
    EXPECT_FALSE(controller->isPresenterRecorded(kContextsBehind));
    EXPECT_EQ(notes(2000031, kContextsFront), 0);
    EXPECT_TRUE(controller->isPresenterRecorded(kContextsFront));
    for (int identifier : {2000031, 2000032, 2000033})
        EXPECT_EQ(notes(identifier, ""), 0) << identifier;
    EXPECT_TRUE(controller->isPresenterRecorded(kContextsFront));
    EXPECT_EQ(notes(2000032, kContextsFront), 0);
    EXPECT_EQ(notes(2000033, kContextsFront), 0);
    EXPECT_FALSE(controller->isPresenterRecorded(kContextsFront));
}

} // namespace
