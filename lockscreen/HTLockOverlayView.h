#pragma once

#include "hearthui/HTUILockOverlayView.h"

#include <memory>

class HTLockOverlayStylePropertiesFactory;
class _PWLegibilitySettings;

// The lock screen's overlay view: its texts follow the lock-screen wallpaper's legibility (its
// colour and halo, as the lock screen's own texts) in the default style (0), over the blurred
// wallpaper (1) and in style 4 (no underlay); the lock screen's content under it takes the underlay
// its style asks for.
class HTLockOverlayView : public HTUILockOverlayView {
public:
    static constexpr int kBlurredWallpaperStyle = 1;
    static constexpr int kNoUnderlayStyle = 4;

    using HTUILockOverlayView::HTUILockOverlayView;
    static std::shared_ptr<HTLockOverlayView> withFrameStyle(const FNRect& frame, int style);

    // Nothing for the styles that do not follow the wallpaper.
    virtual std::shared_ptr<_PWLegibilitySettings> _legibilitySettingsForStyle(int style) const;
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> underlayPropertiesFactory() const;

protected:
    // The texts take the colours of the style's legibility settings, when it has any.
    void _applyLegibilitySettings();
};
