#pragma once

#include "animations/HTScaleIconZoomAnimator.h"

class HTFloatyFolderView;
class HTFolderIcon;
class HTFolderIconView;
class _HTInnerFolderIconZoomAnimator;

// Opens a folder by zooming the outer folder into the folder's icon, whose axes scale apart onto
// the open folder's panel, while the icon crossfades into the floating folder view and the inner
// icons move from the icon's mini grid to their places; closing runs it backwards.
class HTFolderIconZoomAnimator : public HTScaleIconZoomAnimator {
public:
    HTFolderIconZoomAnimator(std::shared_ptr<HTFolderController> outerController,
                             std::shared_ptr<HTFolderController> innerController, std::shared_ptr<HTFolderIcon> folderIcon);

    const std::shared_ptr<HTFolderController>& innerFolderController() const { return innerFolderController_; }
    const std::shared_ptr<_HTInnerFolderIconZoomAnimator>& innerZoomAnimator() const { return innerZoomAnimator_; }

protected:
    FNRect _zoomedFrame() const override;
    bool _forceSquareZoomDimension() const override { return false; }

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTFolderIconView> folderIconView() const;

    const std::shared_ptr<HTFolderController> innerFolderController_;
    std::shared_ptr<HTFloatyFolderView> innerFolderView_;
    std::shared_ptr<_HTInnerFolderIconZoomAnimator> innerZoomAnimator_;
};
