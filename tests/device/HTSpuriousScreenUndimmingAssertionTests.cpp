#include "device/HTSpuriousScreenUndimmingAssertion.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Two assertions with one identifier are two entries: invalidating one leaves the other in force,
// and invalidating twice does no harm.
TEST(HTSpuriousScreenUndimmingAssertion, EachAssertionCountsOnItsOwn)
{
    FNLogCapture log;
    EXPECT_FALSE(HTSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_EQ(HTSpuriousScreenUndimmingAssertion::classDebugDescription(), "[]");

    auto first = std::make_shared<HTSpuriousScreenUndimmingAssertion>("Auriga");
    auto second = std::make_shared<HTSpuriousScreenUndimmingAssertion>("Auriga");
    EXPECT_EQ(HTSpuriousScreenUndimmingAssertion::classDebugDescription(),
              FNFormat("[<%p:Auriga>, <%p:Auriga>]", static_cast<const void*>(first.get()),
                       static_cast<const void*>(second.get())));
    first->invalidate();
    first->invalidate();
    EXPECT_TRUE(HTSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_EQ(log.countContaining("Removing spurious screen undimming assertion"), 1u);
    second->invalidate();
    EXPECT_FALSE(HTSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_EQ(first->description(), FNFormat("<HTSpuriousScreenUndimmingAssertion:%p Auriga>",
                                             static_cast<const void*>(first.get())));
}

// Letting go of the last reference ends the assertion, also on another thread.
TEST(HTSpuriousScreenUndimmingAssertion, DyingEndsIt)
{
    auto assertion = std::make_shared<HTSpuriousScreenUndimmingAssertion>("darkboot");
    EXPECT_TRUE(HTSpuriousScreenUndimmingAssertion::isAnyActive());
    std::thread([held = std::move(assertion)]() mutable { held.reset(); }).join();
    EXPECT_FALSE(HTSpuriousScreenUndimmingAssertion::isAnyActive());
}
