#pragma once

#include "core/HTWindowLayoutStrategy.h"
#include "foundation/FNObject.h"
#include "foundation/FNGeometry.h"

#include <cstdint>
#include <memory>

class HTAurigaSessionConfiguring;

// Places the car's windows beside the 44-point status-bar strip on the driver's side: kind 1
// beside the strip, kinds 2 and 3 sized like that area but at the screen's corner (2 clipped),
// kind 4 the whole screen, clipped.
class HTCarWindowLayoutStrategy : public FNObject, public HTWindowLayoutStrategy {
public:
    static constexpr std::uint32_t kLayoutBesideStatusBar = 1;
    static constexpr std::uint32_t kLayoutNowPlaying = 2;
    static constexpr std::uint32_t kLayoutFullScreenAlert = 3;
    static constexpr std::uint32_t kLayoutFullScreen = 4;
    static constexpr double kStatusBarStripWidth = 44;

    HTCarWindowLayoutStrategy(std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::uint32_t layout);
    static std::shared_ptr<HTCarWindowLayoutStrategy>
    strategyWithConfigurationLayout(std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::uint32_t layout)
    {
        return std::make_shared<HTCarWindowLayoutStrategy>(std::move(configuration), layout);
    }

    static FNEdgeInsets statusBarEdgeInsetsForConfiguration(const HTAurigaSessionConfiguring* configuration);

    // The frame of a window on the screen's bounds.
    FNRect frameForScreenBounds(const FNRect& bounds) const;
    bool _isLayoutBoundsOnly() const { return layout_ == kLayoutNowPlaying || layout_ == kLayoutFullScreenAlert; }
    std::uint32_t layout() const { return layout_; }

    // HTWindowLayoutStrategy
    FNRect frameForWindow(const HTWindow* window) const override;
    bool shouldClipForWindow(const HTWindow* window) const override;

private:
    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    const std::uint32_t layout_;
};
