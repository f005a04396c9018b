#pragma once

#include "animations/HTScaleIconZoomAnimator.h"

#include <optional>

class HTCrossfadeZoomSettings;

// Zooms into an application icon shown on the current page: the icon's image grows onto the
// frame of the application's view while it crossfades and morphs into that view.
class HTCrossfadeIconZoomAnimator : public HTScaleIconZoomAnimator {
public:
    // The view must be laid out: a view without size is refused.
    HTCrossfadeIconZoomAnimator(std::shared_ptr<HTFolderController> folderController,
                                std::shared_ptr<PWView> crossfadeView, std::shared_ptr<HTIcon> icon);

    bool performsTrueCrossfade() const { return performsTrueCrossfade_; }
    void setPerformsTrueCrossfade(bool flag) { performsTrueCrossfade_ = flag; }
    bool masksCorners() const { return masksCorners_; }
    void setMasksCorners(bool flag) { masksCorners_ = flag; }
    const std::shared_ptr<PWView>& crossfadeView() const { return crossfadeView_; }
    // Exposed for owners that place other views along the zoom.
    FNPoint zoomedIconCenter() const { return _zoomedIconCenter(); }

protected:
    std::shared_ptr<HTCrossfadeZoomSettings> crossfadeSettings() const;
    FNRect _zoomedFrame() const override;
    FNPoint _zoomedIconCenter() const override;
    void _cleanupZoom() override;

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    void _assertCrossfadeViewSizeIfNecessary() const;

    std::shared_ptr<PWView> crossfadeView_;
    // The view's frame when the zoom was prepared: the icon view takes the view in afterwards.
    std::optional<FNRect> preparedZoomedFrame_;
    bool performsTrueCrossfade_ = false;
    bool masksCorners_ = false;
};
