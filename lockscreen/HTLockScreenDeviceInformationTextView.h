#pragma once

#include "hearthuiservices/HTUILegibility.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWFont;
class HTUILegibilityLabel;
class _PWLegibilitySettings;

// The lines at the foot of the lock screen: the supervision notice, then the device's
// information texts joined on one line. Each line shows only while it has text and the view is
// tall enough for it. Main thread.
class HTLockScreenDeviceInformationTextView : public PWView, public HTUILegibility {
public:
    explicit HTLockScreenDeviceInformationTextView(const FNRect& frame);
    // With its container in place, which needs the view shared first.
    static std::shared_ptr<HTLockScreenDeviceInformationTextView> withFrame(const FNRect& frame);

    const std::optional<std::string>& supervisionText() const { return supervisionText_; }
    void setSupervisionText(const std::optional<std::string>& text);
    const std::vector<std::string>& deviceInformationText() const { return deviceInformationText_; }
    void setDeviceInformationText(const std::vector<std::string>& texts);

    // HTUILegibility: both lines take the settings and the strength.
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return legibilitySettings_; }
    double strength() const override { return strength_; }
    void setStrength(double strength) override;
    void updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;

    const std::shared_ptr<HTUILegibilityLabel>& supervisionLabel() const { return supervisionLabel_; }
    const std::shared_ptr<HTUILegibilityLabel>& deviceInformationLabel() const { return deviceInformationLabel_; }
    const std::shared_ptr<PWView>& containerView() const { return containerView_; }

    // PWView
    void layoutSubviews() override;

private:
    static std::shared_ptr<PWFont> _labelFont();
    void _updateSupervisionLabel();
    void _updateDeviceInformationLabel();
    void _setLabelText(const std::shared_ptr<HTUILegibilityLabel>& label, const std::string& text);

    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    double strength_;
    std::shared_ptr<PWView> containerView_;
    std::optional<std::string> supervisionText_;
    std::shared_ptr<HTUILegibilityLabel> supervisionLabel_;
    std::vector<std::string> deviceInformationText_;
    std::shared_ptr<HTUILegibilityLabel> deviceInformationLabel_;
};
