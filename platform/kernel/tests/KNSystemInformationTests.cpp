#include "kernel/KNSystemInformation.h"

#include <gtest/gtest.h>

#include <unistd.h>

// A name answers what was last set, and nothing once removed or never set.
TEST(KNSystemInformation, NamesAnswerTheirValues)
{
    EXPECT_EQ(KNSysctlStringByName("kern.wakereason"), std::nullopt);
    KNSetSysctlStringForSimulation("kern.wakereason", "button");
    EXPECT_EQ(KNSysctlStringByName("kern.wakereason"), "button");
    KNSetSysctlStringForSimulation("kern.wakereason", std::nullopt);
    EXPECT_EQ(KNSysctlStringByName("kern.wakereason"), std::nullopt);
}

// The three outcomes of a lookup: found, no such process, and a failed call.
TEST(KNSystemInformation, ProcessLookup)
{
    KNSetProcessForSimulation(77, "mediad");
    std::optional<std::string> command;
    EXPECT_TRUE(KNLookupProcessByIdentifier(77, &command));
    EXPECT_EQ(command, "mediad");
    EXPECT_TRUE(KNLookupProcessByIdentifier(78, &command));
    EXPECT_EQ(command, std::nullopt);
    EXPECT_FALSE(KNLookupProcessByIdentifier(-1, &command));
    EXPECT_TRUE(KNLookupProcessByIdentifier(::getpid(), &command));
    EXPECT_EQ(command, std::string(program_invocation_short_name));
}
