#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIconSupport.h"
#include "homescreen/lists/HTReusableView.h"
#include "iconmodel/HTIconObserver.h"
#include "toolkit/PWView.h"

#include <memory>
#include <utility>

class FNNotificationObservation;
class FNTimer;
class HTCloseBoxView;
class HTFParallaxSettings;
class HTFolderIconBackgroundView;
class HTIcon;
class HTIconImageCrossfadeView;
class HTIconImageView;
class HTIconLabelImage;
class HTIconLabelImageParameters;
class HTIconLabelView;
class HTIconViewDelegate;
class HTIconViewObserver;
class LYAnimation;
class PWImage;
class PWInteractionProgress;
class PWLongPressGestureRecognizer;
class _PWLegibilitySettings;

// The class operations an icon view lays itself out with: each view keeps those of its own class,
// so a subclass's metrics reach the base's layout without any state shared between views.
struct HTIconViewClassMetrics {
    FNRect (*rectForLayoutMetric)(int metric);
    FNSize (*defaultIconSize)();
    FNSize (*maxLabelSize)();
    bool (*canShowLabelAccessoryView)();
    double (*labelAccessoryViewRightMargin)();

    template <typename T> static HTIconViewClassMetrics of()
    {
        return {&T::_rectForLayoutMetric, &T::defaultIconSize, &T::maxLabelSize, &T::canShowLabelAccessoryView,
                &T::labelAccessoryViewRightMargin};
    }
};

// Content types: the full icon (image, label and label dot), or the image alone.
enum HTIconViewContentType : int { HTIconViewContentTypeFull = 0, HTIconViewContentTypeImageOnly = 1 };

// One icon wherever the shell draws icons: its image view (recycled per class), its shared label
// image with shadow, the update dot left of the label, its badge, and while editing the close box.
// The view's space puts the visible image's top-left corner at the origin and the label under it;
// its layer pivots on the image centre. It turns fingers into taps and long presses for its
// delegate, jiggles while editing, and shows the grabbed, overlapping and drop looks. Reused
// through icon view maps. Main thread only.
class HTIconView : public PWView, public HTIconObserver, public HTReusableView {
public:
    HTIconView() : HTIconView(HTIconViewContentTypeFull) {}
    explicit HTIconView(int contentType);
    ~HTIconView() override;

    // The metrics of the view's own class.
    const HTIconViewClassMetrics& classMetrics() const { return classMetrics_; }

    // Class metrics (subclasses change them).
    static int _defaultIconFormat() { return kHTIconImageFormatHomeScreen; }
    // Metric 0 the image view's frame, 1 the visible image's rect; any other the zero rect.
    static FNRect _rectForLayoutMetric(int metric);
    static FNSize defaultIconSize();
    static FNSize defaultIconViewSize() { return defaultIconSize(); }
    static double _labelHeight();
    static FNSize maxLabelSize();
    static FNSize defaultIconImageSize();
    static FNRect defaultIconImageFrame() { return _rectForLayoutMetric(1); }
    static FNPoint defaultIconImageCenter();
    static FNSize defaultVisibleIconImageSize();
    static bool canShowLabelAccessoryView() { return true; }
    static double labelAccessoryViewRightMargin();
    // How far under the visible image the label starts.
    virtual double _labelVerticalOffset() const;

    // Icon and location.
    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    void setIcon(const std::shared_ptr<HTIcon>& icon) { _setIconAnimated(icon, false); }
    // A view map moves a view to another icon (a finished download keeps its view).
    void swapInIcon(const std::shared_ptr<HTIcon>& icon) { _setIconAnimated(icon, true); }
    int location() const { return location_; }
    void setLocation(int location);
    bool isInDock() const { return location_ == 3; }

    std::shared_ptr<HTIconViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<HTIconViewObserver> observer() const { return observer_.lock(); }
    void setObserver(const std::shared_ptr<HTIconViewObserver>& observer) { observer_ = observer; }

    // Image.
    const std::shared_ptr<HTIconImageView>& iconImageView() const { return imageView_; }
    std::shared_ptr<PWImage> iconImageSnapshot() const;
    FNRect iconImageFrame() const;
    FNPoint iconImageCenter() const;
    FNSize iconImageVisibleSize() const;
    FNRect _frameForVisibleImage() const { return visibleImageRect_; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    // Alphas.
    double iconImageAlpha() const { return imageAlpha_; }
    void setIconImageAlpha(double alpha);
    double iconAccessoryAlpha() const { return accessoryAlpha_; }
    void setIconAccessoryAlpha(double alpha);
    double iconLabelAlpha() const { return labelAlpha_; }
    void setIconLabelAlpha(double alpha);
    void setIconImageAndAccessoryAlpha(double alpha);
    void _applyIconImageAlpha(double alpha);
    void _applyIconAccessoryAlpha(double alpha);
    void _applyIconLabelAlpha(double alpha);

    // Label and label dot.
    const std::shared_ptr<HTIconLabelView>& labelView() const { return labelView_; }
    void setLabelHidden(bool hidden);
    void setLabelAccessoryViewHidden(bool hidden);
    void invalidateLabelLayoutGeometry() { _updateLabel(); }
    std::shared_ptr<HTIconLabelImage> _labelImage() const;
    virtual std::shared_ptr<HTIconLabelImageParameters> _labelImageParameters();
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    virtual bool shouldShowLabelAccessoryView() const;
    int currentLabelAccessoryType() const { return labelAccessoryType_; }
    const std::shared_ptr<PWView>& labelAccessoryView() const { return labelAccessoryView_; }

    // Badge and other accessories.
    const std::shared_ptr<PWView>& accessoryView() const { return accessoryView_; }

    // Highlight and brightness.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isLaunchDisabled() const { return launchDisabled_; }

    // Wallpaper-derived backgrounds.
    FNPoint wallpaperRelativeImageCenter() const { return wallpaperRelativeImageCenter_; }
    virtual void setWallpaperRelativeImageCenter(FNPoint center);
    virtual void setSuppressesBlurryBackgroundChanges(bool flag);
    virtual void setShouldRasterizeImageView(bool) {}

    // Image crossfade (the launch and suspend zooms).
    void prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(const std::shared_ptr<PWView>& view,
                                                                            bool maskCorners, bool trueCrossfade,
                                                                            FNPoint anchorPoint);
    void prepareToCrossfadeImageWithViewMaskCornersTrueCrossfade(const std::shared_ptr<PWView>& view, bool maskCorners,
                                                                 bool trueCrossfade);
    void setImageCrossfadeFadeFraction(double fraction);
    void setImageCrossfadeMorphFractionTotalScale(double fraction, double totalScale);
    void cleanupAfterImageCrossfade();
    const std::shared_ptr<HTIconImageCrossfadeView>& imageCrossfadeView() const { return crossfadeView_; }

    // How far beyond the bounds everything drawn reaches (zero or negative insets).
    FNEdgeInsets snapshotEdgeInsets() const;
    std::string _automationID() const;

    // Touches and long press.
    bool isTouchDownInIcon() const { return touchDownInIcon_; }
    void setTouchDownInIcon(bool flag) { touchDownInIcon_ = flag; }
    void cancelLongPressTimer();
    bool hasLongPressTimer() const { return longPressTimer_ != nullptr; }
    // Outside editing 0.75 s; while editing the grab duration of the event.
    double grabDurationForEvent(const std::shared_ptr<PWEvent>& event) const;
    virtual double _grabDurationForEvent(const std::shared_ptr<PWEvent>& event) const;
    virtual bool allowsTapWhileEditing() const { return false; }
    bool pointMostlyInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const;

    // Editing, jiggle and close box.
    bool isEditing() const { return editing_; }
    void setIsEditing(bool editing) { setIsEditingAnimated(editing, false); }
    void setIsEditingAnimated(bool editing, bool animated);
    bool allowsJitter() const { return allowJitter_; }
    void setAllowsJitter(bool flag);
    bool isJittering() const { return jittering_; }
    void removeAllIconAnimations();
    void setIconPosition(FNPoint position);
    FNPoint unjitterPoint() const { return unjitterPoint_; }
    static std::shared_ptr<LYAnimation> _jitterPositionAnimation();
    static std::shared_ptr<LYAnimation> _jitterTransformAnimation();
    const std::shared_ptr<HTCloseBoxView>& closeBox() const { return closeBox_; }
    bool isShowingCloseBox() const;

    // Drag and drop looks.
    bool isGrabbed() const { return grabbed_; }
    void setIsGrabbed(bool grabbed);
    bool isOverlapping() const { return overlapping_; }
    void setIsOverlapping(bool overlapping);
    void setRefusesRecipientStatus(bool flag) { refusesRecipientStatus_ = flag; }
    bool canReceiveGrabbedIcon(const std::shared_ptr<HTIconView>& grabbed);
    // The glow under a held icon; a folder icon grows its own background instead.
    virtual void prepareDropGlow();
    virtual void showDropGlow(bool show);
    virtual void removeDropGlow();
    virtual std::shared_ptr<HTFolderIconBackgroundView> dropGlow() const { return dropGlow_; }

    // HTIconObserver
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override;
    void iconLaunchEnabledDidChange(const std::shared_ptr<HTIcon>& icon) override;
    // HTReusableView
    void prepareForReuse() override;
    // PWView
    void layoutSubviews() override;
    void setFrame(const FNRect& frame) override;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void pressesBegan(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
    void pressesChanged(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
    void pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
    void pressesCancelled(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
    void didMoveToWindow() override;

    // The firm press that peeks at the shortcut menu, and how far it has come to presenting it:
    // given by the home screen's view map where the screen feels force; the view itself uses neither.
    const std::shared_ptr<PWLongPressGestureRecognizer>& shortcutMenuPeekGesture() const { return shortcutMenuPeekGesture_; }
    void setShortcutMenuPeekGesture(std::shared_ptr<PWLongPressGestureRecognizer> gesture) { shortcutMenuPeekGesture_ = std::move(gesture); }
    const std::shared_ptr<PWInteractionProgress>& shortcutMenuPresentProgress() const { return shortcutMenuPresentProgress_; }
    void setShortcutMenuPresentProgress(std::shared_ptr<PWInteractionProgress> progress) { shortcutMenuPresentProgress_ = std::move(progress); }

protected:
    // A subclass hands its class's metrics to the base.
    HTIconView(int contentType, const HTIconViewClassMetrics& metrics);
    virtual void _setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated);
    // What entering or leaving editing changes on the view.
    virtual void _applyEditingStateAnimated(bool animated);

private:
    std::shared_ptr<HTIconView> self();
    void _updateIconImageViewAnimated(bool animated);
    void _updateLabel();
    // Increase contrast changed: the label is made again with the new setting.
    void _backgroundContrastDidChange();
    void _updateLabelAccessoryView();
    void _configureLabelAccessoryViewForType(int type);
    void _updateAccessoryViewWithAnimation(bool animated);
    void _updateProgressAnimated(bool animated);
    void _updateBrightness();
    void _updateJitter();
    void _updateCloseBoxAnimated(bool animated);
    void _closeBoxTapped();
    void stopObservingCloseBoxParallax();
    std::shared_ptr<_PWLegibilitySettings>
    _legibilitySettingsWithParameters(const std::shared_ptr<HTIconLabelImageParameters>& parameters) const;
    FNRect _frameForLabel() const;
    FNRect _frameForLabelAccessoryViewWithLabelFrame(const FNRect& labelFrame) const;
    FNRect _frameForAccessoryView() const;
    FNPoint _centerForCloseBox() const;
    // Lays out what is marked, then places again what stands on the image, which a crossfade moves.
    void _layoutAroundImageCrossfade();
    FNPoint _centerForCloseBoxRelativeToVisibleImageFrame(const FNRect& rect) const;
    bool displaysBadges();
    bool displaysCloseBox();
    void setScaleEntries(double scale);
    // Long press and touch handling.
    void startLongPressTimer(double interval, bool firstHalf);
    void _longPressFirstHalf();
    void _longPressSecondHalf();
    void handleTouchCancelled(bool withTouchesAndEvent);
    FNPoint locationInContentView(const std::shared_ptr<PWTouch>& touch) const;

    std::shared_ptr<HTIcon> icon_;
    int location_ = 1;
    std::shared_ptr<PWView> currentImageView_;
    std::shared_ptr<HTIconImageView> imageView_;
    std::shared_ptr<HTIconImageCrossfadeView> crossfadeView_;
    std::shared_ptr<PWView> accessoryView_;
    std::shared_ptr<HTCloseBoxView> closeBox_;
    class CloseBoxParallaxObserver;
    std::shared_ptr<HTFParallaxSettings> closeBoxParallaxSettings_;
    std::shared_ptr<CloseBoxParallaxObserver> closeBoxParallaxObserver_;
    FNPoint wallpaperRelativeCloseBoxCenter_;
    std::shared_ptr<HTIconLabelView> labelView_;
    std::shared_ptr<PWView> labelAccessoryView_;
    int labelAccessoryType_ = 0;
    std::shared_ptr<HTFolderIconBackgroundView> dropGlow_;
    bool editing_ = false;
    bool paused_ = false;
    bool grabbed_ = false;
    bool overlapping_ = false;
    bool refusesRecipientStatus_ = false;
    bool highlighted_ = false;
    bool launchDisabled_ = false;
    bool jittering_ = false;
    bool allowJitter_ = true;
    bool touchDownInIcon_ = false;
    // The finger down now was held long enough for a long press: its lift is no tap.
    bool heldPastLongPress_ = false;
    bool hideLabel_ = false;
    unsigned hideLabelAccessoryView_ = 0;
    FNPoint unjitterPoint_;
    FNPoint grabPoint_;
    std::shared_ptr<FNTimer> longPressTimer_;
    double longPressGrabDuration_ = 0;
    FNRect visibleImageRect_;
    std::weak_ptr<HTIconViewDelegate> delegate_;
    std::weak_ptr<HTIconViewObserver> observer_;
    const HTIconViewClassMetrics classMetrics_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    double imageAlpha_ = 1;
    double accessoryAlpha_ = 1;
    double labelAlpha_ = 1;
    FNPoint wallpaperRelativeImageCenter_;
    std::shared_ptr<FNNotificationObservation> contrastObservation_;
    std::shared_ptr<PWLongPressGestureRecognizer> shortcutMenuPeekGesture_;
    std::shared_ptr<PWInteractionProgress> shortcutMenuPresentProgress_;
};
