/*
 * Shows two charging states at once, fed by two separate updates: the primary one brings a
 * percentage with charging and detailed flags, the secondary one a percentage, a charging flag and
 * the accessory's name. Each side keeps its own drawing, bolt, percentage label and name label,
 * which callers reach through read-only accessors. Visibility, legibility settings, font and
 * layout are overrides of the base class, so an owner can drive this view and the single-battery
 * one through the same interface.
 */
#pragma once

#include "lockscreen/HTLockScreenBatteryChargingView.h"

class PWImageView;

// The device's battery beside a charging accessory's: a row of two drawings, each with a bolt
// while it charges, its name and its percentage under it; the accessory's comes first in a
// left-to-right layout.
class _HTLockScreenDoubleBatteryChargingView : public HTLockScreenBatteryChargingView {
public:
    // Use withFrame: the batteries are added once the view is shared.
    using HTLockScreenBatteryChargingView::HTLockScreenBatteryChargingView;
    static std::shared_ptr<_HTLockScreenDoubleBatteryChargingView> withFrame(const FNRect& frame);

    // These accessors return references to the members themselves, so a reference kept across an
    // update follows whatever label is stored next; copy the pointer to hold on to the present
    // one.
    const std::shared_ptr<_PWLegibilityLabel>& internalChargePercentLabel() const { return internalChargePercentLabel_; }
    const std::shared_ptr<_PWLegibilityLabel>& externalChargePercentLabel() const { return externalChargePercentLabel_; }
    const std::shared_ptr<_PWLegibilityLabel>& internalChargingNameLabel() const { return internalChargingNameLabel_; }
    const std::shared_ptr<_PWLegibilityLabel>& externalChargingNameLabel() const { return externalChargingNameLabel_; }
    const std::shared_ptr<PWImageView>& internalChargingIndicator() const { return internalChargingIndicator_; }
    const std::shared_ptr<PWImageView>& externalChargingIndicator() const { return externalChargingIndicator_; }
    const std::shared_ptr<HTLockScreenBatteryFillView>& internalBatteryFillView() const { return internal_.fill; }
    const std::shared_ptr<HTLockScreenBatteryFillView>& externalBatteryFillView() const { return external_.fill; }
    const std::shared_ptr<PWView>& internalBatteryContainerView() const { return internal_.container; }
    const std::shared_ptr<PWView>& externalBatteryContainerView() const { return external_.container; }

    // HTLockScreenBatteryChargingView
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;
    void setPrimaryChargePercentageIsChargingDetailed(int percentage, bool charging, bool detailed) override;
    void setSecondaryChargePercentageIsChargingDeviceName(int percentage, bool charging, const std::string& name) override;
    bool batteryVisible() const override;
    void setBatteryVisible(bool visible) override;
    // One second longer than the 2.5 of the single-battery view.
    double desiredVisibilityDuration() const override { return 3.5; }
    std::shared_ptr<PWFont> _chargePercentFont() const override;

    // PWView
    void layoutSubviews() override;

private:
    static double _spaceBetweenBatteryImages();
    static double _batteryTopPadding();
    static double _chargingBoltTopOffset();
    static double _deviceNameBaselineOffset();
    static double _deviceChargeBaselineOffset();
    // The old label comes in by const reference and cannot be replaced here, so the caller has to
    // store the returned label in the member it passed.
    std::shared_ptr<_PWLegibilityLabel> labelOfText(const std::string& text,
                                                    const std::shared_ptr<_PWLegibilityLabel>& oldLabel);

    // Separate from the container that each Battery carries; no accessor hands it out.
    std::shared_ptr<PWView> batteryContainerView_;
    Battery internal_;
    Battery external_;
    std::shared_ptr<PWImageView> internalChargingIndicator_;
    std::shared_ptr<PWImageView> externalChargingIndicator_;
    std::shared_ptr<_PWLegibilityLabel> internalChargePercentLabel_;
    std::shared_ptr<_PWLegibilityLabel> externalChargePercentLabel_;
    std::shared_ptr<_PWLegibilityLabel> internalChargingNameLabel_;
    std::shared_ptr<_PWLegibilityLabel> externalChargingNameLabel_;
};
