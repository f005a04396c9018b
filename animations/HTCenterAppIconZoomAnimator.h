#pragma once

#include "animations/HTCenterIconZoomAnimator.h"

class HTCenterAppZoomSettings;

// A centre zoom with an application's view in the scene: the view starts far behind the grid,
// tiny, and comes forward to its own frame while it fades in.
class HTCenterAppIconZoomAnimator : public HTCenterIconZoomAnimator {
public:
    HTCenterAppIconZoomAnimator(std::shared_ptr<HTFolderController> folderController, const std::shared_ptr<PWView>& appView);

    float distantScale() const { return distantScale_; }
    void setDistantScale(float scale) { distantScale_ = scale; }
    // The centre of the application's frame in the zoom view; the zoom view's anchor stays on the
    // grid's camera point.
    FNPoint cameraPosition() const override;
    const std::shared_ptr<PWView>& appView() const { return appView_; }
    FNRect destinationFrame() const { return destinationFrame_; }

protected:
    std::shared_ptr<HTCenterAppZoomSettings> appSettings() const;
    double _iconZoomDelay() const override;
    double _appZoomDelay() const;

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    void _zoomAppForZoomFraction(float fraction);
    void _fadeAppForZoomFraction(float fraction);

    std::shared_ptr<PWView> appView_;
    FNRect destinationFrame_;
    float distantScale_ = 0.01f;
};
