#pragma once

#include "hearthui/HTUILockOverlayView.h"

#include <memory>

class HTLockOverlayStylePropertiesFactory;
class _PWLegibilitySettings;

// The lock screen's overlay view: its texts follow the lock-screen wallpaper's legibility in the
// default style (0) and in style 4 (no underlay); the lock screen's content under it takes the
// underlay its style asks for.
class HTLockOverlayView : public HTUILockOverlayView {
public:
    static constexpr int kNoUnderlayStyle = 4;

    using HTUILockOverlayView::HTUILockOverlayView;
    static std::shared_ptr<HTLockOverlayView> withFrameStyle(const FNRect& frame, int style);

    // Nothing for the styles that do not follow the wallpaper.
    virtual std::shared_ptr<_PWLegibilitySettings> _legibilitySettingsForStyle(int style) const;
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> underlayPropertiesFactory() const;
};
