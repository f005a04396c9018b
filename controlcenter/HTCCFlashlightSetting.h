#pragma once

#include "controlcenter/HTCCSettingModule.h"
#include "foundation/FNValue.h"

#include <memory>
#include <vector>

class AQFlashlight;
class FNCancellable;
class FNQueue;

// The shortcut row's torch switch, on phones with a flashlight: lights the torch at the highest
// level it allows and darkens it, follows its level, availability and heat, keeps its hardware
// powered while the panel shows (power calls go to a queue of their own, never the main thread),
// and darkens it when the device is blocked or locked from afar. It says nothing after a tap.
class HTCCFlashlightSetting : public HTCCButtonModuleOf<HTCCFlashlightSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "flashlight"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    ~HTCCFlashlightSetting() override;

    std::optional<std::string> tallyKey() const override { return "flashlight"; }
    std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const override { return nullptr; }
    std::optional<std::string> unavailableText() const override { return std::nullopt; }
    void activate() override;
    void deactivate() override;
    void warmup() override;
    void cooldown() override;
    std::optional<std::string> glyphNameForState(unsigned state) const override;

    bool isFlashlightOn() const { return flashlightOn_; }
    void setFlashlightOn(bool on);
    bool stayWarm() const { return stayWarm_; }

protected:
    bool _toggleState() override;
    void _updateState() override;

private:
    bool _enableTorch(bool on);
    void _updateFlashlightPowerState();
    void _observeFlashlight();
    void _deviceBlockStateDidChangeNotification();
    void _featureLockStateDidChangeNotification(const FNValue& userInfo);
    void _tearDown();

    std::shared_ptr<AQFlashlight> flashlight_;
    std::shared_ptr<FNQueue> flashlightQueue_;
    bool stayWarm_ = false;
    bool flashlightOn_ = false;
    std::vector<std::shared_ptr<FNObject>> keyPathObservations_;
    std::shared_ptr<FNCancellable> pendingPowerUpdate_;
};
