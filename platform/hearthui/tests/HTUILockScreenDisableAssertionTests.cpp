/*
 * Checks that lock-screen assertions come from whatever factory function was registered as their
 * class, that the identifier reaches it, and that a null factory yields no assertion.
 */
#include "hearthui/HTUILockScreenDisableAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class HTUIRecordedLockScreenDisableAssertion : public HTUILockScreenDisableAssertion {
public:
    explicit HTUIRecordedLockScreenDisableAssertion(std::string identifier) : identifier(std::move(identifier)) {}
    void invalidate() override { invalidated = true; }
    const std::string identifier;
    bool invalidated = false;
};

// The framework makes its assertions of the class the shell named, and none before it named one.
TEST(HTUILockScreenDisableAssertionTest, MadeOfTheNamedClassOnly)
{
    // The factory is static and outlives a test, so it is cleared first; otherwise one left by an
    // earlier test would make the null check below fail.
    HTUILockScreenDisableAssertion::setLockScreenDisableAssertionClass(nullptr);
    EXPECT_EQ(HTUILockScreenDisableAssertion::lockScreenDisableAssertionWithIdentifier("early"), nullptr);

    HTUILockScreenDisableAssertion::setLockScreenDisableAssertionClass([](const std::string& identifier) {
        return std::make_shared<HTUIRecordedLockScreenDisableAssertion>(identifier);
    });
    // The cast succeeds only if the object is of the type the factory made, which a plain null
    // check would not show.
    auto made = std::dynamic_pointer_cast<HTUIRecordedLockScreenDisableAssertion>(
        HTUILockScreenDisableAssertion::lockScreenDisableAssertionWithIdentifier("remote alert"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->identifier, "remote alert");
    made->invalidate();
    EXPECT_TRUE(made->invalidated);
    // Leaves no factory behind for tests that run later in the process.
    HTUILockScreenDisableAssertion::setLockScreenDisableAssertionClass(nullptr);
}

} // namespace
