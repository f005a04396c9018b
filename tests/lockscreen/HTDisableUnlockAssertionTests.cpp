#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "lockscreen/HTDisableUnlockAssertion.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The demo phone, booted.
class HTDisableUnlockAssertionTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
};

} // namespace

// While any assertion lives the interface stays locked, whichever way the assertion ends; each is a
// hold under its reason until then.
TEST_F(HTDisableUnlockAssertionTest, KeepsTheInterfaceLockedWhileItLives)
{
    auto manager = HTLockScreenManager::sharedInstance();
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<HTDisableUnlockAssertion>&)> end;
    };
    const Case cases[] = {
        {"invalidated", [](auto& assertion) { assertion->invalidate(); }},
        {"invalidated twice", [](auto& assertion) {
             assertion->invalidate();
             assertion->invalidate();
         }},
        {"dropped", [](auto& assertion) { assertion.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->lockUIFromSourceWithOptions(1, FNValue());
        auto assertion = std::make_shared<HTDisableUnlockAssertion>("plug-in");
        auto other = std::make_shared<HTDisableUnlockAssertion>("sync");
        EXPECT_EQ(assertion->description(),
                  FNFormat("<HTDisableUnlockAssertion:%p> reason = plug-in", static_cast<const void*>(assertion.get())));
        EXPECT_TRUE(FNHoldRegistry::isHeld("disable unlock", "plug-in"));
        log_.clear();
        manager->unlockUIFromSourceWithOptions(1, FNValue());
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_TRUE(log_.contains("Ignoring unlock attempt due to outstanding prevent unlock assertions: plug-in, sync"));
        c.end(assertion);
        other.reset();
        EXPECT_TRUE(FNHoldRegistry::holdsOfKind("disable unlock").empty());
        manager->unlockUIFromSourceWithOptions(1, FNValue());
        EXPECT_FALSE(manager->isUILocked());
    }
}
