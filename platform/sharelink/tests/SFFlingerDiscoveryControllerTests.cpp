#include "sharelink/SFFlingerDiscoveryController.h"

#include "bluetooth/BTLinkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What a controller's delegate heard: "mode N" or "visible N".
class SFRecordingDelegate : public SFFlingerDiscoveryControllerDelegate {
public:
    void discoveryControllerSettingsDidChange(SFFlingerDiscoveryController& controller) override
    {
        heard.push_back("mode " + std::to_string(controller.discoverableMode()));
    }
    void discoveryControllerVisibilityDidChange(SFFlingerDiscoveryController& controller) override
    {
        heard.push_back(std::string("visible ") + (controller.isVisible() ? "1" : "0"));
    }
    std::vector<std::string> heard;
};

} // namespace

// Discovery is offered while the Bluetooth radio is on; each change of the radio's power is told
// once, and a change that leaves it as it was is not told.
TEST(SFFlingerDiscoveryControllerTest, VisibilityFollowsTheRadio)
{
    auto link = BTLinkManager::sharedInstance();
    ASSERT_TRUE(link->setEnabled(false));
    auto controller = SFFlingerDiscoveryController::make();
    auto delegate = std::make_shared<SFRecordingDelegate>();
    controller->setDelegate(delegate);
    EXPECT_FALSE(controller->isVisible());
    ASSERT_TRUE(link->setEnabled(true));
    EXPECT_TRUE(controller->isVisible());
    ASSERT_TRUE(link->setEnabled(true));
    ASSERT_TRUE(link->setEnabled(false));
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"visible 1", "visible 0"}));
    // Made while the radio is on, a controller starts visible.
    ASSERT_TRUE(link->setEnabled(true));
    EXPECT_TRUE(SFFlingerDiscoveryController::make()->isVisible());
}

// The mode is the device's one setting: every controller hears a change, an out-of-range mode is
// held to the nearest one, and setting the mode it has tells no one.
TEST(SFFlingerDiscoveryControllerTest, ModeIsSharedAndBounded)
{
    auto first = SFFlingerDiscoveryController::make();
    auto second = SFFlingerDiscoveryController::make();
    auto heardFirst = std::make_shared<SFRecordingDelegate>();
    auto heardSecond = std::make_shared<SFRecordingDelegate>();
    first->setDelegate(heardFirst);
    second->setDelegate(heardSecond);
    EXPECT_EQ(first->discoverableMode(), SFFlingerDiscoveryController::kModeContactsOnly);
    first->setDiscoverableMode(SFFlingerDiscoveryController::kModeEveryone);
    EXPECT_EQ(second->discoverableMode(), SFFlingerDiscoveryController::kModeEveryone);
    first->setDiscoverableMode(7);
    second->setDiscoverableMode(-3);
    second->setDiscoverableMode(SFFlingerDiscoveryController::kModeOff);
    EXPECT_EQ(heardFirst->heard, (std::vector<std::string>{"mode 2", "mode 0"}));
    EXPECT_EQ(heardSecond->heard, heardFirst->heard);
    // A controller gone is told nothing more.
    second.reset();
    first->setDiscoverableMode(SFFlingerDiscoveryController::kModeContactsOnly);
    EXPECT_EQ(heardFirst->heard.back(), "mode 1");
}
