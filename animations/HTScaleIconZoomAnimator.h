#pragma once

#include "animations/HTIconZoomAnimator.h"
#include "homescreen/HTIconListView.h"

class HTScaleZoomSettings;

// How far the icons on each side of a target move at fraction 1.
struct HTIconScootch {
    float top = 0, left = 0, bottom = 0, right = 0;
};

// Scales the whole folder view about one fixed point so that a target icon's image grows onto a
// zoomed frame, while the icons around it move out of the way, the dock stretches when the target
// sits in it, the target rises to an altitude and the rest of the folder fades.
class HTScaleIconZoomAnimator : public HTIconZoomAnimator {
public:
    // Shows the page holding the target first, so that page is the one observed.
    HTScaleIconZoomAnimator(std::shared_ptr<HTFolderController> folderController, std::shared_ptr<HTIcon> targetIcon);

    const std::shared_ptr<HTIcon>& targetIcon() const { return targetIcon_; }
    // Looked up once at preparation: the maps stay as they are until clean-up.
    const std::shared_ptr<HTIconView>& targetIconView() const { return targetIconView_; }
    float zoomScale() const { return std::min(zoomScaleDimension_.x, zoomScaleDimension_.y); }
    struct ScaleDimension {
        float x = 1, y = 1;
    };
    ScaleDimension zoomScaleDimension() const { return zoomScaleDimension_; }
    HTIconScootch iconScootch() const { return iconScootch_; }
    float dockStretch() const { return dockStretch_; }
    HTIconCoordinate mainListCenterCoordinate() const { return mainListCenterCoordinate_; }
    HTIconCoordinate dockListCenterCoordinate() const { return dockListCenterCoordinate_; }
    // The translation an icon has at fraction 1.
    FNPoint _scootchForIconInDock(const std::shared_ptr<HTIcon>& icon, bool inDock) const;

protected:
    std::shared_ptr<HTScaleZoomSettings> scaleSettings() const;
    // In the reference view: the frame the target's image fills at fraction 1, and where its
    // centre goes.
    virtual FNRect _zoomedFrame() const;
    virtual FNPoint _zoomedIconCenter() const;
    virtual float _zoomedVisualAltitude() const { return 0; }
    virtual bool _forceSquareZoomDimension() const { return true; }

    void _setZoomScale(float sx, float sy);
    void _applyZoomFraction(float fraction);
    void _applyOuterFadeFraction(float fraction);
    void _calculateIconScootch();
    // The zoomed centre the scootch was worked out for, with the scaling view in place for the zoom.
    FNPoint preparedZoomedIconCenter() const { return preparedZoomedIconCenter_; }

    void _prepareAnimation() override;
    void _setAnimationFraction(float fraction) override;
    unsigned _numberOfSignificantAnimations() override;
    void _animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared) override;
    void _cleanupAnimation() override;

private:
    FNPoint _scootchForCoordinate(HTIconCoordinate coordinate, HTIconCoordinate center, bool rightToLeft) const;

    std::shared_ptr<HTIconView> targetIconView_;
    HTIconScootch iconScootch_;
    FNPoint preparedZoomedIconCenter_;
    // Each icon view's translation at fraction 1, worked out once at preparation: the icons and
    // their places stay as they were for the whole zoom (a change to them ends it).
    std::vector<std::pair<std::shared_ptr<HTIconView>, FNPoint>> scootchedViews_;
    float dockStretch_ = 0;
    HTIconCoordinate dockListCenterCoordinate_;
    HTIconCoordinate mainListCenterCoordinate_;
    float naturalVisualAltitude_ = 0;
    std::shared_ptr<PWView> scalingView_;
    const std::shared_ptr<HTIcon> targetIcon_;
    ScaleDimension zoomScaleDimension_;
};
