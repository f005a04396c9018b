/*
 * Checks how volume presses are handed out, using receivers that write each call into one shared
 * list, so a single comparison covers who was told, how often and in what order.
 */
#include "core/HTVolumePressBandit.h"
#include "core/HTVolumePressBandits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Bandit : public HTVolumePressBandit {
public:
    Bandit(std::string name, std::vector<std::string>& told) : name_(std::move(name)), told_(told) {}
    void handleVolumeIncrease() override
    {
        told_.push_back(name_ + " up");
        // Runs after the entry is recorded, so a receiver that unregisters itself here still shows
        // up for the current press.
        if (onPress)
            onPress();
    }
    void handleVolumeDecrease() override { told_.push_back(name_ + " down"); }
    std::function<void()> onPress;

private:
    const std::string name_;
    std::vector<std::string>& told_;
};

// Every receiver is told each press, in the order registered; one that unregisters itself while
// told does not keep the others from it, and receivers that died are skipped.
TEST(HTVolumePressBandits, PressesReachEveryReceiver)
{
    HTVolumePressBandits bandits;
    std::vector<std::string> told;
    auto first = std::make_shared<Bandit>("first", told);
    auto second = std::make_shared<Bandit>("second", told);
    auto gone = std::make_shared<Bandit>("gone", told);
    bandits.addVolumePressBandit(first);
    bandits.addVolumePressBandit(gone);
    bandits.addVolumePressBandit(second);
    // A repeated registration must count once, or "first" would be told twice or survive its
    // single removal.
    bandits.addVolumePressBandit(first);
    first->onPress = [&] { bandits.removeVolumePressBandit(first); };
    // Drops the test's only strong reference; if the list owned its receivers, "gone up" would
    // appear in told.
    gone.reset();
    EXPECT_TRUE(bandits._hasVolumeBandits());
    bandits._sendBanditsVolumeIncreased();
    bandits._sendBanditsVolumeDecreased();
    EXPECT_EQ(told, (std::vector<std::string>{"first up", "second up", "second down"}));
    bandits.removeVolumePressBandit(second);
    EXPECT_FALSE(bandits._hasVolumeBandits());
}

} // namespace
