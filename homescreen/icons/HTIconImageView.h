#pragma once

#include "homescreen/icons/HTIconProgressView.h"
#include "homescreen/lists/HTReusableView.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "iconmodel/HTIconObserver.h"
#include "toolkit/PWView.h"

#include <memory>

class FNNotificationObservation;
class GXImage;
class HTIcon;
class PWImage;
class PWImageView;

// The picture of one icon inside an icon view: the icon's image for its format at the view's
// location as the layer's contents, an icon-shaped darkening overlay while the brightness is below
// full, and the progress overlay while the icon downloads or installs. Square corners show the
// unmasked image instead, for a container that masks the corners itself. Views are recycled per
// class through one pool for the process. Observes its icon's image. Main thread only.
class HTIconImageView : public PWView,
                        public HTIconObserver,
                        public HTIconProgressViewDelegate,
                        public HTReusableView {
public:
    HTIconImageView();
    explicit HTIconImageView(const FNRect& frame);
    ~HTIconImageView() override;

    // The corner radius of the visible icon shape: 15.5 on a tablet, 13.5 elsewhere.
    static double cornerRadius();
    // The radius of this view's class.
    virtual double classCornerRadius() const { return cornerRadius(); }

    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    int location() const { return location_; }
    virtual void setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated);

    float brightness() const { return brightness_; }
    void setBrightness(float brightness);
    float overlayAlpha() const { return overlayAlpha_; }
    void setOverlayAlpha(float alpha);
    bool showsSquareCorners() const { return showsSquareCorners_; }
    void setShowsSquareCorners(bool flag);

    void setProgressStatePausedPercentAnimated(int state, bool paused, float percent, bool animated);
    void setProgressAlpha(double alpha);
    bool isPaused() const { return isPaused_; }
    virtual void setPaused(bool paused);

    // Puts the current picture on the layer; animated, the old and new pictures crossfade.
    virtual void updateImageAnimated(bool animated);
    virtual std::shared_ptr<PWImage> contentsImage();
    std::shared_ptr<PWImage> squareContentsImage();
    virtual std::shared_ptr<PWImage> darkeningOverlayImage();
    virtual std::shared_ptr<PWImage> squareDarkeningOverlayImage();
    // What stands for the view in snapshots.
    virtual std::shared_ptr<PWImage> snapshot();

    // The icon's format at the view's location (the home screen's without an icon).
    int iconImageFormat() const;
    // The format's visible bounds.
    FNRect visibleBounds() const;
    const std::shared_ptr<PWImageView>& overlayView() const { return overlayView_; }
    const std::shared_ptr<HTIconProgressView>& progressView() const { return progressView_; }

    // The pool of the process, and its two ends.
    static std::shared_ptr<HTReusableViewMap> viewMap();
    static void recycleIconImageView(const std::shared_ptr<HTIconImageView>& view);
    static std::shared_ptr<HTIconImageView> dequeueRecycledIconImageViewOfClass(const HTViewClass& viewClass);

    // The overlays of a format: shared for the home-screen format, new for every other.
    static std::shared_ptr<PWImage> _iconBasicOverlayImage(int format);
    static std::shared_ptr<PWImage> _iconSquareOverlayImage(int format);
    static std::shared_ptr<PWImage> _generateIconBasicOverlayImageForFormat(int format);
    static std::shared_ptr<PWImage> _generateIconSquareOverlayImageForFormat(int format);

    // HTIconObserver
    void iconImageDidUpdate(const std::shared_ptr<HTIcon>& icon) override;
    // HTIconProgressViewDelegate
    void progressViewCanBeRemoved(HTIconProgressView& view) override;
    // HTReusableView
    void prepareForReuse() override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

protected:
    virtual std::shared_ptr<PWImage> _generateSquareContentsImage();
    void _clearCachedImages() { cachedSquareContentsImage_ = nullptr; }

private:
    void observeMemoryWarnings();
    // The picture the layer shows now.
    std::shared_ptr<GXImage> _contentsBitmap();
    std::shared_ptr<PWImage> _currentOverlayImage();
    void _updateOverlayAlpha();
    void _updateOverlayImage();
    void _updateProgressMask();
    void _clearProgressView();

    std::shared_ptr<HTIcon> icon_;
    float brightness_ = 1;
    int location_ = 1;
    std::shared_ptr<PWImageView> overlayView_;
    std::shared_ptr<HTIconProgressView> progressView_;
    bool isPaused_ = false;
    std::shared_ptr<PWImage> cachedSquareContentsImage_;
    bool showsSquareCorners_ = false;
    float overlayAlpha_ = 1;
    std::shared_ptr<FNNotificationObservation> memoryWarningObservation_;
};
