#include "support/HTShellTestCase.h"

#include "foundation/FNPropertyListSerialization.h"
#include "switcher/HTAppSwitcherController.h"
#include "switcher/HTMainAppSwitcherPageView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The classic switcher's card on the demo tablet given a screen of 768 × 1024 points.
class HTMainAppSwitcherPageViewTabletTest : public HTShellTestCase {
protected:
    HTMainAppSwitcherPageViewTabletTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        const std::string path = "/device.plist";
        auto device = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(device && device->isDictionary());
        FNValue screens = (*device)["Screens"];
        FNValue screen = screens[0];
        screen.set("Width", FNValue(768));
        screen.set("Height", FNValue(1024));
        screens.mutableArray()[0] = screen;
        device->set("Screens", screens);
        writePlist(path, *device);
        boot();
    }
};

// Pages are the screen at half size, a border of 25 on either side and 10 points taller;
// the content sits inside the border, 5 points from top and bottom, scaled from the screen.
TEST_F(HTMainAppSwitcherPageViewTabletTest, PageSizesAndContentFrame)
{
    EXPECT_DOUBLE_EQ(HTAppSwitcherController::pageScale(), 0.5);
    EXPECT_EQ(HTMainAppSwitcherPageView::sizeForOrientation(1), (FNSize{434, 522}));
    EXPECT_EQ(HTMainAppSwitcherPageView::sizeForOrientation(3), (FNSize{562, 394}));
    EXPECT_DOUBLE_EQ(HTMainAppSwitcherPageView::_horizontalEdgeBorderForOrientation(4), 25);

    auto page = HTAppSwitcherPageView::make<HTMainAppSwitcherPageView>();
    page->setOrientation(3);
    EXPECT_EQ(page->sizeThatFits({}), (FNSize{562, 394}));
    page->setFrame({{0, 0}, page->sizeThatFits({})});
    EXPECT_NE(page->description().find(" : PWInterfaceOrientationLandscapeLeft"), std::string::npos) << page->description();
}

// The demo phone, 667 points high: a border of 6 whatever the orientation, pages on whole points.
class HTMainAppSwitcherPageViewPhoneTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
};

TEST_F(HTMainAppSwitcherPageViewPhoneTest, PhoneBorder)
{
    for (int orientation : {1, 3})
        EXPECT_DOUBLE_EQ(HTMainAppSwitcherPageView::_horizontalEdgeBorderForOrientation(orientation), 6) << orientation;
    EXPECT_EQ(HTMainAppSwitcherPageView::sizeForOrientation(1), (FNSize{199, 343})) << "on whole points";
}

// The card scale for a device and its screen's height: a half on the tablet and the larger
// phones; on the small phones the height's 0.4753521 floored to whole points.
struct HTPageScaleCase {
    const char* device;
    int height;
    float expected;
};

class HTAppSwitcherPageScaleTest : public HTShellTestCase, public testing::WithParamInterface<HTPageScaleCase> {
protected:
    HTAppSwitcherPageScaleTest() : HTShellTestCase(GetParam().device) {}
    void SetUp() override
    {
        const std::string path = "/device.plist";
        auto device = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(device && device->isDictionary());
        FNValue screens = (*device)["Screens"];
        FNValue screen = screens[0];
        screen.set("Height", FNValue(GetParam().height));
        screens.mutableArray()[0] = screen;
        device->set("Screens", screens);
        writePlist(path, *device);
        boot();
    }
};

TEST_P(HTAppSwitcherPageScaleTest, ScaleForTheScreen)
{
    EXPECT_FLOAT_EQ(static_cast<float>(HTAppSwitcherController::pageScale()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, HTAppSwitcherPageScaleTest,
                         testing::Values(HTPageScaleCase{"demo-tablet", 1024, 0.5f}, HTPageScaleCase{"demo-phone", 667, 0.5f},
                                         HTPageScaleCase{"demo-phone", 568, 270.0f / 568}, HTPageScaleCase{"demo-phone", 480, 0.475f}),
                         [](const testing::TestParamInfo<HTPageScaleCase>& info) {
                             return std::string(info.param.device).substr(5) + std::to_string(info.param.height);
                         });

} // namespace
