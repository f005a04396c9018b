#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "toolkit/PWView.h"

#include <memory>

class HTIcon;
class HTIconImageCrossfadeView;
class HTIconImageView;
class HTIconViewDelegate;

// The view of one icon: its image view with the default image size at the top and its label
// below, plus its accessories (the badge). During a crossfade zoom an icon-image crossfade view
// stands in the image view's place and the icon's fade and morph fractions are forwarded to it.
class HTIconView : public PWView {
public:
    // The height of the label below the image.
    static constexpr double kLabelHeight = 14;

    explicit HTIconView(std::shared_ptr<HTIcon> icon);

    // The point size of the default (home-screen) image format.
    static FNSize defaultIconImageSize();
    // The whole view: the image and the label under it.
    static FNSize defaultIconViewSize();
    // The largest label image an icon view shows, and the room kept right of a label accessory.
    static FNSize maxLabelSize();
    static double labelAccessoryViewRightMargin();
    // Label accessories (update dots) are not shown by this view yet.
    virtual bool shouldShowLabelAccessoryView() const { return false; }
    int currentLabelAccessoryType() const { return 0; }

    std::shared_ptr<HTIconViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    // A view map moves a view to another icon (a finished download keeps its view).
    void swapInIcon(std::shared_ptr<HTIcon> icon) { icon_ = std::move(icon); }
    // The centre of the default image in the view's space.
    static FNPoint defaultIconImageCenter();

    // Where the view is used (an HTIconLocation: 1 home-screen list, 3 dock, 7 folder list).
    int location() const { return location_; }
    void setLocation(int location) { location_ = location; }
    bool isInDock() const { return location_ == 3; }
    bool isEditing() const { return editing_; }
    void setIsEditingAnimated(bool editing, bool) { editing_ = editing; }
    bool isPaused() const { return paused_; }
    // Whether a finger is down on the icon; only stored here.
    bool isTouchDownInIcon() const { return touchDownInIcon_; }
    void setTouchDownInIconForTesting(bool down) { touchDownInIcon_ = down; }
    void setPaused(bool paused) { paused_ = paused; }
    FNPoint wallpaperRelativeImageCenter() const { return wallpaperRelativeImageCenter_; }
    void setWallpaperRelativeImageCenter(FNPoint center) { wallpaperRelativeImageCenter_ = center; }
    // Whether the grabbed icon's view may be dropped onto this one: never a folder, and in the dock
    // only onto a folder.
    bool canReceiveGrabbedIcon(const std::shared_ptr<HTIconView>& grabbed) const;
    void removeAllIconAnimations() { removeAllAnimations(); }
    const std::shared_ptr<HTIconImageView>& iconImageView() const { return imageView_; }
    const std::shared_ptr<PWView>& labelView() const { return labelView_; }
    const std::shared_ptr<PWView>& accessoryView() const { return accessoryView_; }

    double iconLabelAlpha() const { return labelAlpha_; }
    void setIconLabelAlpha(double alpha);
    double iconImageAlpha() const { return imageAlpha_; }
    void setIconImageAlpha(double alpha);
    // The visible size of the image view; zero without one.
    FNSize iconImageVisibleSize() const;
    // The centre of the image view (or of what stands in its place) in this view's space.
    FNPoint iconImageCenter() const;

    // Jittering is the wobble of editing mode; a crossfade stops it while it runs.
    bool allowsJitter() const { return allowsJitter_; }
    void setAllowsJitter(bool flag) { allowsJitter_ = flag; }

    // The crossfade of the icon's image into another view (an application's picture): the view is
    // shrunk onto the image and morphs and fades over it.
    void prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(const std::shared_ptr<PWView>& view,
                                                                            bool maskCorners, bool trueCrossfade,
                                                                            FNPoint anchorPoint);
    void prepareToCrossfadeImageWithViewMaskCornersTrueCrossfade(const std::shared_ptr<PWView>& view, bool maskCorners,
                                                                 bool trueCrossfade);
    void setImageCrossfadeFadeFraction(double fraction);
    void setImageCrossfadeMorphFractionTotalScale(double fraction, double totalScale);
    void cleanupAfterImageCrossfade();
    const std::shared_ptr<HTIconImageCrossfadeView>& imageCrossfadeView() const { return crossfadeView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<HTIcon> icon_;
    std::shared_ptr<HTIconImageView> imageView_;
    std::shared_ptr<PWView> labelView_;
    std::shared_ptr<PWView> accessoryView_;
    std::shared_ptr<HTIconImageCrossfadeView> crossfadeView_;
    double labelAlpha_ = 1;
    double imageAlpha_ = 1;
    bool allowsJitter_ = true;
    int location_ = 1;
    bool editing_ = false;
    bool paused_ = false;
    bool touchDownInIcon_ = false;
    FNPoint wallpaperRelativeImageCenter_;
    std::weak_ptr<HTIconViewDelegate> delegate_;
};
