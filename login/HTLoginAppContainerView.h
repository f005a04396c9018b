#pragma once

#include "alerts/HTAlertView.h"

#include <memory>
#include <set>
#include <string>

class HTLockOverlayView;
class HTLockScreenBatteryChargingView;
class _PWBackdropView;
class _PWLegibilitySettings;

// Who hides the login application's content while they show.
inline constexpr const char* kHTLoginContainerPluginRequester = "LockScreenPlugin";
inline constexpr const char* kHTLoginContainerChargingRequester = "ChargingView";
inline constexpr const char* kHTLoginContainerThermalRequester = "ThermalTrap";

// A lock overlay over a blurred backdrop, as the lock screen shows its overlays.
class HTLoginAppContainerOverlayWrapperView : public PWView {
public:
    HTLoginAppContainerOverlayWrapperView(const FNRect& frame, std::shared_ptr<HTLockOverlayView> overlayView);
    static std::shared_ptr<HTLoginAppContainerOverlayWrapperView> withFrameOverlayView(const FNRect& frame,
                                                                                      std::shared_ptr<HTLockOverlayView> overlayView);
    const std::shared_ptr<_PWBackdropView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<HTLockOverlayView>& overlayView() const { return overlayView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<_PWBackdropView> backdropView_;
    std::shared_ptr<HTLockOverlayView> overlayView_;
};

// A lock-screen plug-in's own view over its overlay wrapper, both filling the bounds.
class HTLoginAppContainerPluginWrapperView : public PWView {
public:
    HTLoginAppContainerPluginWrapperView(const FNRect& frame, std::shared_ptr<PWView> overlayWrapperView,
                                         std::shared_ptr<PWView> pluginView);
    static std::shared_ptr<HTLoginAppContainerPluginWrapperView>
    withFrameOverlayWrapperViewPluginView(const FNRect& frame, std::shared_ptr<PWView> overlayWrapperView, std::shared_ptr<PWView> pluginView);
    const std::shared_ptr<PWView>& overlayWrapperView() const { return overlayWrapperView_; }
    const std::shared_ptr<PWView>& pluginView() const { return pluginView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> overlayWrapperView_;
    std::shared_ptr<PWView> pluginView_;
};

// The login window's view: the login application's hosted content, and over it the charging
// battery, the too-hot warning and a lock-screen plug-in. The content is transparent while any
// requester hides it; the warning makes the plug-in transparent while it shows.
class HTLoginAppContainerView : public HTAlertView {
public:
    static constexpr double kChargingViewHeight = 150;

    explicit HTLoginAppContainerView(const FNRect& frame);

    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<PWView> view);
    const std::shared_ptr<HTLockScreenBatteryChargingView>& batteryChargingView() const { return batteryChargingView_; }
    void setBatteryChargingView(std::shared_ptr<HTLockScreenBatteryChargingView> view);
    const std::shared_ptr<PWView>& thermalWarningView() const { return thermalWarningView_; }
    void setThermalWarningView(std::shared_ptr<PWView> view);
    const std::shared_ptr<PWView>& pluginView() const { return pluginView_; }
    void setPluginView(std::shared_ptr<PWView> view);
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(std::shared_ptr<_PWLegibilitySettings> settings);

    void setContentHiddenForRequester(bool hidden, const std::string& requester);
    const std::set<std::string>& contentHiddenRequesters() const { return contentHiddenRequesters_; }

    void layoutSubviews() override;

private:
    // Takes the old view out and puts the new one on top.
    void replaceSubview(std::shared_ptr<PWView>& slot, std::shared_ptr<PWView> view);
    void updatePluginAlpha();

    std::set<std::string> contentHiddenRequesters_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<HTLockScreenBatteryChargingView> batteryChargingView_;
    std::shared_ptr<PWView> thermalWarningView_;
    std::shared_ptr<PWView> pluginView_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};
