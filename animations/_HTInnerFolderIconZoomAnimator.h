#pragma once

#include "animations/HTIconZoomAnimator.h"
#include "homescreen/HTIconListView.h"

class HTFloatyFolderView;
class HTFolderIconView;
class HTFolderZoomSettings;

// Moves the icons inside an opening folder: at fraction 1 each sits, shrunk, on its mini image in
// the zoomed folder icon and shows that image; at 0 it sits in its place in the open folder.
class _HTInnerFolderIconZoomAnimator : public HTIconZoomAnimator, public HTIconListLayoutDelegate {
public:
    struct ScaleDimension {
        float x = 1, y = 1;
    };

    _HTInnerFolderIconZoomAnimator(std::shared_ptr<HTFolderController> innerController,
                                   std::shared_ptr<HTFolderIconView> folderIconView, ScaleDimension iconZoomScaleDimension);

    // The icon's offset and scale at fraction 1.
    void _calculateZoomedOffsetScaleForIconWithView(FNPoint* offset, FNPoint* scale, const std::shared_ptr<HTIcon>& icon,
                                                    const std::shared_ptr<HTIconView>& view) const;

protected:
    std::shared_ptr<HTFolderZoomSettings> folderSettings() const;

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    void _applyIconCrossfadeForZoomFraction(float fraction);
    void _applyIconTransformForZoomFraction(float fraction);
    void _applyFolderFadeForZoomFraction(float fraction);

    std::shared_ptr<HTFloatyFolderView> folderView_;
    std::shared_ptr<HTFolderIconView> folderIconView_;
    FNAffineTransform folderIconViewScaleTransform_;
    ScaleDimension dimension_;
};
