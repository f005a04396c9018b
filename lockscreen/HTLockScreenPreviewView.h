#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTFakeStatusBarView;
class HTFLockScreenDateView;
class HTLegibilitySettings;
class PWImageView;
class PWLabel;
class _PWLegibilityLabel;
class _PWLegibilitySettings;

// A still picture of the lock screen for the wallpaper preview: the lock-screen wallpaper, a
// status bar the shell draws, the clock at a fixed sample time, the slide-to-unlock caption and
// the camera grabber, in the lock-screen wallpaper's legibility. It reacts to nothing.
class HTLockScreenPreviewView : public PWView {
public:
    // Use preview or withFrameLegibilitySettings: the subviews join once the view is shared.
    HTLockScreenPreviewView(const FNRect& frame, std::shared_ptr<_PWLegibilitySettings> settings);
    static std::shared_ptr<HTLockScreenPreviewView> preview();
    static std::shared_ptr<HTLockScreenPreviewView>
    withFrameLegibilitySettings(const FNRect& frame, const std::shared_ptr<_PWLegibilitySettings>& settings);
    // 2010-03-15 17:30:00 UTC.
    static constexpr double kSampleDate = 290367000;

    const std::shared_ptr<PWImageView>& wallpaperView() const { return wallpaperView_; }
    const std::shared_ptr<HTFLockScreenDateView>& dateView() const { return dateView_; }
    const std::shared_ptr<PWLabel>& slideToUnlockView() const { return slideToUnlockView_; }
    const std::shared_ptr<_PWLegibilityLabel>& slideToUnlockLegibilityLabel() const { return slideToUnlockLegibilityLabel_; }
    const std::shared_ptr<PWImageView>& cameraView() const { return cameraView_; }
    const std::shared_ptr<HTFakeStatusBarView>& statusBar() const { return statusBar_; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    static std::shared_ptr<HTLegibilitySettings> _legibilityPrototypeSettings();

    // PWView
    void layoutSubviews() override;

private:
    void setUp();

    std::shared_ptr<PWImageView> wallpaperView_;
    std::shared_ptr<HTFLockScreenDateView> dateView_;
    std::shared_ptr<_PWLegibilityLabel> slideToUnlockLegibilityLabel_;
    std::shared_ptr<PWLabel> slideToUnlockView_;
    std::shared_ptr<PWImageView> cameraView_;
    std::shared_ptr<HTFakeStatusBarView> statusBar_;
    const std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};
