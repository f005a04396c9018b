#pragma once

#include "alerts/HTAssertion.h"
#include "hearthui/HTAlertItem.h"

#include <cstdint>
#include <memory>
#include <string>

class FNCancellable;
class HTThermalWarningAlertItem;

// What the user answered the thermal warning: 1 ignore, 2 cool down, 3 no answer in time.
using HTThermalWarningAction = std::int32_t;
inline constexpr HTThermalWarningAction HTThermalWarningActionIgnore = 1;
inline constexpr HTThermalWarningAction HTThermalWarningActionCoolDown = 2;
inline constexpr HTThermalWarningAction HTThermalWarningActionAutoCoolDown = 3;
// "Ignore", "CoolDown", "AutoCoolDown", else "Unknown".
std::string HTStringFromThermalWarningAction(HTThermalWarningAction action);

class HTThermalWarningAlertItemDelegate {
public:
    virtual ~HTThermalWarningAlertItemDelegate() = default;
    virtual void thermalWarningAlertDidTriggerAction(const std::shared_ptr<HTThermalWarningAlertItem>& alert,
                                                     HTThermalWarningAction action) = 0;
};

// The warning that the device is hot, asking whether to cool it down. Without an answer within
// 30 seconds it cools down by itself. Only the first answer counts; shown again after a cool-down
// it waits for none and only says why. Main thread.
class HTThermalWarningAlertItem : public HTAlertItem {
public:
    static constexpr double kAutoCoolDownDelay = 30;

    explicit HTThermalWarningAlertItem(const std::shared_ptr<HTThermalWarningAlertItemDelegate>& delegate)
        : delegate_(delegate)
    {
    }
    ~HTThermalWarningAlertItem() override;

    bool isWaitingForResponse() const { return actionTaken_ == 0; }
    bool undimsScreen() const override { return isWaitingForResponse(); }
    bool unlocksScreen() const override { return isWaitingForResponse(); }

    void willActivate() override;
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _autoCoolDown();
    void _tryToSendAction(HTThermalWarningAction action);
    void _playPresentationSound();
    void cancelAutoCoolDown();

    std::weak_ptr<HTThermalWarningAlertItemDelegate> delegate_;
    HTThermalWarningAction actionTaken_ = 0;
    std::shared_ptr<FNCancellable> autoCoolDown_;
};

// Another process's request that the thermal warning stay away, for as long as its port lives.
class HTThermalWarningSuppressionAssertion : public HTAssertion {
public:
    // Nothing without a live right.
    static std::shared_ptr<HTThermalWarningSuppressionAssertion> withClientPortReason(std::shared_ptr<MPSendRight> port,
                                                                                      const std::string& reason);
    HTThermalWarningSuppressionAssertion(std::shared_ptr<MPSendRight> port, std::string reason)
        : HTAssertion(std::move(port), std::move(reason))
    {
    }

    std::string description() const override;
};
