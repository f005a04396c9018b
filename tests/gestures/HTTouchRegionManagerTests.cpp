#include "support/HTShellTestCase.h"

#include "gestures/HTTouchRegionManager.h"
#include "keelson/KLSHitTestRegion.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

#include <gtest/gtest.h>

namespace {

// Remembers every set of regions it is sent.
class RecordingSink : public HTHitTestRegionSink {
public:
    void setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                     const std::string& displayIdentifier) override
    {
        sent.push_back(regions);
        displays.push_back(displayIdentifier);
    }
    std::vector<std::vector<std::shared_ptr<KLSHitTestRegion>>> sent;
    std::vector<std::string> displays;
};

// The hit-test regions of the main display's split layout, from its published layout to the
// event-routing service.
class HTTouchRegionManagerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
        manager_ = std::make_shared<HTTouchRegionManager>(sink_);
    }
    static SHSDisplayLayout layout(const std::vector<std::pair<int, FNRect>>& elements)
    {
        SHSDisplayLayout made{0, "1", {}};
        for (const auto& [role, frame] : elements)
            made.elements.push_back({"scene", role, frame});
        return made;
    }
    void publish(const SHSDisplayLayout& layout)
    {
        manager_->layoutMonitorDidUpdateDisplayLayoutWithContext(nullptr, layout, nullptr);
        runUntilIdle();
    }
    static FNRect rect(double x, double y, double width, double height) { return FNRect::make(x, y, width, height); }
    static void expectNear(const FNRect& actual, const FNRect& expected)
    {
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
        EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
        EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
    }

    std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
    std::shared_ptr<HTTouchRegionManager> manager_;
};

// Two scenes side by side: a strip each side of the gap, and each scene's exclusive part leaves
// its strip out.
TEST_F(HTTouchRegionManagerTest, SideBySideScenes)
{
    const std::vector<FNRect> scenes = {rect(0, 0, 700, 1024), rect(700, 0, 324, 1024)};
    EXPECT_EQ(manager_->_calculateTouchRegionsFromSceneRects(scenes),
              (std::vector<FNRect>{rect(660, 0, 40, 1024), rect(700, 0, 40, 1024)}));
    publish(layout({{1, scenes[0]}, {2, scenes[1]}}));
    ASSERT_EQ(sink_->sent.size(), 1u);
    ASSERT_EQ(sink_->sent[0].size(), 2u);
    EXPECT_EQ(sink_->displays[0], "1");
    EXPECT_EQ(sink_->sent[0][0]->rect(), scenes[0]);
    expectNear(sink_->sent[0][0]->exclusiveTouchNormalizedSubRect(), rect(0, 0, 660.0 / 700, 1));
    EXPECT_EQ(sink_->sent[0][1]->rect(), scenes[1]);
    expectNear(sink_->sent[0][1]->exclusiveTouchNormalizedSubRect(), rect(40.0 / 324, 0, 284.0 / 324, 1));

    // The same layout again sends nothing.
    publish(layout({{1, scenes[0]}, {2, scenes[1]}}));
    EXPECT_EQ(sink_->sent.size(), 1u);
}

// A scene away from the origin with a neighbour on its right marks its right side, measured
// against its far edge.
TEST_F(HTTouchRegionManagerTest, SceneOffTheOriginWithARightNeighbour)
{
    const std::vector<FNRect> scenes = {rect(100, 0, 500, 1024), rect(600, 0, 424, 1024)};
    const auto regions = manager_->_calculateHitTestRegionsFromSceneRects(scenes);
    ASSERT_EQ(regions.size(), 2u);
    expectNear(regions[0]->exclusiveTouchNormalizedSubRect(), rect(0, 0, 460.0 / 500, 1));
    expectNear(regions[1]->exclusiveTouchNormalizedSubRect(), rect(40.0 / 424, 0, 384.0 / 424, 1));
}

// Scenes one above the other get strips along the shared horizontal edge.
TEST_F(HTTouchRegionManagerTest, StackedScenes)
{
    const auto regions = manager_->_calculateHitTestRegionsFromSceneRects({rect(0, 0, 768, 500), rect(0, 500, 768, 524)});
    ASSERT_EQ(regions.size(), 2u);
    expectNear(regions[0]->exclusiveTouchNormalizedSubRect(), rect(0, 0, 1, 460.0 / 500));
    expectNear(regions[1]->exclusiveTouchNormalizedSubRect(), rect(0, 40.0 / 524, 1, 484.0 / 524));
}

// A lone scene is exclusive as a whole; an overlapping side scene is left out; no scenes send
// nothing while nothing was sent.
TEST_F(HTTouchRegionManagerTest, LoneOverlayAndEmptyLayouts)
{
    publish(layout({}));
    EXPECT_TRUE(sink_->sent.empty());
    publish(layout({{1, rect(0, 0, 1024, 768)}, {2, rect(700, 0, 324, 768)}}));
    ASSERT_EQ(sink_->sent.size(), 1u);
    ASSERT_EQ(sink_->sent[0].size(), 1u);
    EXPECT_EQ(sink_->sent[0][0]->exclusiveTouchNormalizedSubRect(), rect(0, 0, 1, 1));
    SHSDisplayLayout car = layout({{1, rect(0, 0, 800, 480)}});
    car.displayType = 1;
    publish(car);
    EXPECT_EQ(sink_->sent.size(), 1u);
}

// The buffer tunable takes effect at the next layout, even one with the scenes already sent.
TEST_F(HTTouchRegionManagerTest, BufferChangeTakesEffectAtTheNextLayout)
{
    const SHSDisplayLayout split = layout({{1, rect(0, 0, 700, 1024)}, {2, rect(700, 0, 324, 1024)}});
    publish(split);
    HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setGapSwipeBuffer(20);
    EXPECT_EQ(manager_->_calculateTouchRegionsFromSceneRects({rect(0, 0, 700, 1024), rect(700, 0, 324, 1024)}),
              (std::vector<FNRect>{rect(680, 0, 20, 1024), rect(700, 0, 20, 1024)}));
    publish(split);
    ASSERT_EQ(sink_->sent.size(), 2u);
    expectNear(sink_->sent[1][0]->exclusiveTouchNormalizedSubRect(), rect(0, 0, 680.0 / 700, 1));
}

// The shell's own manager follows the main display's published layout.
TEST_F(HTTouchRegionManagerTest, SharedManagerFollowsThePublishedLayout)
{
    auto shared = HTTouchRegionManager::sharedInstance();
    runUntilIdle();
    EXPECT_EQ(shared->displayLayoutMonitor(), SHSDisplayLayoutMonitor::sharedMonitorForDisplayType(0));
    const std::string display = std::to_string(SHDisplayManager::mainDisplay()->displayID());
    const int before = KLSHIDServicesHitTestRegionUpdateCountForDisplay(display);
    auto primary = std::make_shared<SHDisplayLayoutElement>(0, "primary-test", "test");
    auto side = std::make_shared<SHDisplayLayoutElement>(0, "side-test", "test");
    primary->activateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLayoutRole(1);
        element.setReferenceFrame(FNRect::make(0, 0, 250, 667));
    });
    side->activateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLayoutRole(2);
        element.setReferenceFrame(FNRect::make(250, 0, 125, 667));
    });
    runUntilIdle();
    const auto regions = KLSHIDServicesHitTestRegionsForDisplay(display);
    EXPECT_GT(KLSHIDServicesHitTestRegionUpdateCountForDisplay(display), before);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0]->rect(), FNRect::make(0, 0, 250, 667));
}

} // namespace
