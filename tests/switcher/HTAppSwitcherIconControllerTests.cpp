#include "support/HTShellTestCase.h"

#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelImagePools.h"
#include "switcher/HTAppSwitcherIconController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HTIconStripSpacingCase {
    const char* device;
    double width;
    double three;
    double five;
};

// The strip's spacings on a booted demo device, and the switcher's label width that follows the
// five-icon spacing across the turned screen.
class HTAppSwitcherIconSpacingTest : public HTShellTestCase, public testing::WithParamInterface<HTIconStripSpacingCase> {
protected:
    HTAppSwitcherIconSpacingTest() : HTShellTestCase(GetParam().device) {}
    void SetUp() override { boot(); }
};

} // namespace

TEST_P(HTAppSwitcherIconSpacingTest, ThreeAndFiveIconSpacings)
{
    const auto& test = GetParam();
    EXPECT_EQ(HTAppSwitcherIconController::nominalDistanceBetween3IconCentersForSize({test.width, 100}), test.three);
    EXPECT_EQ(HTAppSwitcherIconController::nominalDistanceBetween5IconCentersForSize({test.width, 100}), test.five);
    EXPECT_EQ(HTIconView::defaultIconImageSize().width, 60);
}

// Tablet 1024 × 1366, phone 375 × 667 (above 568 points), with 60-point icons.
INSTANTIATE_TEST_SUITE_P(Devices, HTAppSwitcherIconSpacingTest,
                         testing::Values(HTIconStripSpacingCase{"demo-tablet", 1024, 345, 264},
                                         HTIconStripSpacingCase{"demo-tablet", 1366, 432, 349},
                                         HTIconStripSpacingCase{"demo-phone", 375, 136, 101},
                                         HTIconStripSpacingCase{"demo-phone", 667, 209, 174}),
                         [](const testing::TestParamInfo<HTIconStripSpacingCase>& info) {
                             return std::string(info.param.device).substr(5) + std::to_string(int(info.param.width));
                         });

// The switcher's icon labels are as wide as five icons are apart across the turned screen (the
// tablet's 1366-point height): wider than the fifth of it they were given before.
class HTAppSwitcherLabelWidthTest : public HTShellTestCase {
protected:
    HTAppSwitcherLabelWidthTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override { boot(); }
};

TEST_F(HTAppSwitcherLabelWidthTest, LabelWidthFollowsTheFiveIconSpacing)
{
    EXPECT_EQ(HTIconLabelImagePools::switcherMaxLabelSize(), (FNSize{349, HTIconView::maxLabelSize().height}));
}
