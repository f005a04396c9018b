#pragma once

#include "animations/HTIconZoomAnimator.h"
#include "homescreen/HTIconListView.h"

class HTCenterZoomSettings;

// The depth of a layer under the zooms' perspective (-1/300) that shows it at the scale:
// 300 × (1 - 1/scale).
float HTCenterIconZoomScaleToZPosition(float scale);

// Zooms the home screen into the middle of the grid: the page's icon views move into a view with
// a perspective centred on a camera point in the middle of the grid and come towards the viewer,
// each on its own spring that grows heavier with its distance from the centre, while the dock
// slides off screen.
class HTCenterIconZoomAnimator : public HTIconZoomAnimator, public HTIconListLayoutDelegate {
public:
    // The perspective entry of the zoom view's sublayer transform.
    static constexpr float kPerspective = -1.0f / 300.0f;
    // The depth of an icon at fraction 1: 80 times larger.
    static constexpr float kIconZoomedZ = 296.25f;

    using HTIconZoomAnimator::HTIconZoomAnimator;

    const std::shared_ptr<PWView>& zoomView() const { return zoomView_; }
    virtual FNPoint cameraPosition() const { return cameraPosition_; }
    float centerRow() const { return centerRow_; }
    float centerCol() const { return centerCol_; }

    // HTIconListLayoutDelegate
    void iconListViewWouldHaveMovedIcon(HTIconListView& listView, const std::shared_ptr<HTIcon>& icon) override;
    void iconListViewLayoutInvalidated(HTIconListView& listView) override;

    // The factory an icon's depth animates with: the central settings with the mass of its hops
    // from the centre.
    std::shared_ptr<GWUIAnimationFactory> _animationFactoryForIcon(const std::shared_ptr<HTIcon>& icon) const;
    std::shared_ptr<GWUIAnimationFactory> _animationFactoryForDock() const;

protected:
    std::shared_ptr<HTCenterZoomSettings> centerSettings() const;
    virtual double _iconZoomDelay() const { return 0; }

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    void _calculateCentersAndCameraPosition();
    void _positionViewForIcon(const std::shared_ptr<HTIconView>& view, const std::shared_ptr<HTIcon>& icon);
    void _applyIconDepth(float fraction);

    std::shared_ptr<PWView> zoomView_;
    float iconZoomedZ_ = 0;
    float centerRow_ = 0;
    float centerCol_ = 0;
    FNPoint cameraPosition_;
};
