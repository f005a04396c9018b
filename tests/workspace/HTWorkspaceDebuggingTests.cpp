#include "deviceproperties/DQDeviceProperties.h"
#include "workspace/HTWorkspaceDebugging.h"

#include <gtest/gtest.h>

// Only the colour-map policy 1 asks for a white background; no answer, other numbers and answers
// that are not numbers leave it black.
TEST(HTWorkspaceDebuggingTest, ColorMapPolicyChoosesTheBackground)
{
    const std::vector<std::pair<FNValue, bool>> cases = {
        {FNValue(), true}, {FNValue(0), true}, {FNValue(1), false}, {FNValue(2), true}, {FNValue("1"), true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.first.description());
        DQSetAnswerForTesting("DeviceColorMapPolicy", test.first);
        EXPECT_EQ(HTDeviceColorMapPolicyWantsBlackBackground(), test.second);
    }
    DQReloadAnswersForTesting();
}
