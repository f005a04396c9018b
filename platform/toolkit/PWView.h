#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LYAnimation;
class LYLayer;
class PWColor;
class PWEvent;
class PWGestureRecognizer;
class PWInterpolatingMotionEffect;
class PWPress;
class PWTouch;
class PWViewController;
class PWWindow;

// Options of the view animations: the curve paces what the layers show (ease-in-ease-out unless
// told); no option changes the model. A change that cuts a running one short always starts from
// what is shown, so beginning from the current state is what every animation does.
enum PWViewAnimationOptions : unsigned {
    PWViewAnimationOptionLayoutSubviews = 1 << 0,
    PWViewAnimationOptionAllowUserInteraction = 1 << 1,
    PWViewAnimationOptionBeginFromCurrentState = 1 << 2,
    PWViewAnimationOptionCurveEaseInOut = 0 << 16,
    PWViewAnimationOptionCurveEaseIn = 1 << 16,
    PWViewAnimationOptionCurveEaseOut = 2 << 16,
    PWViewAnimationOptionCurveLinear = 3 << 16,
};

// How a view's contents fill its bounds when their size differs (the values are the toolkit's
// numbers): stretched, scaled to fit or fill keeping their shape, redrawn (stretched until then),
// or at their own size centred or against a side or corner.
enum class PWViewContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// The transform rounded so that quarter turns and mirrorings come out exact: components within a
// hair of -1, 0 or 1 snap to them, and the translation to whole points.
FNAffineTransform PWIntegralTransform(const FNAffineTransform& transform);
// A rectangle of the inner one's size centred in the outer one, on whole points.
FNRect PWRectCenteredIntegralRect(const FNRect& inner, const FNRect& outer);

// A rectangle of content in a tree of views: its geometry in its superview (centre, bounds and a
// transform about the centre), how it is shown (alpha, hidden, background, clipping) and the order
// of its subviews, back to front. Geometry and alpha live on its layer; the model values are what
// a compositor shows once every animation has ended, the presentation values what it shows now.
// Main thread only.
class PWView : public FNObject {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    PWView();
    explicit PWView(const FNRect& frame);
    ~PWView() override;

    // Geometry. The centre is where the layer's anchor point (the middle of the bounds unless set)
    // lies in the superview; the frame is the bounds, transformed about that point, in the superview's space
    // (the smallest rectangle holding them when the transform turns by other than quarter turns).
    FNRect frame() const;
    // Sets centre and bounds size so that the frame comes out as given under the current
    // transform; a transform that flattens the view keeps the bounds size.
    virtual void setFrame(const FNRect& frame);
    FNRect bounds() const;
    // A change of size marks the view for layout.
    virtual void setBounds(const FNRect& bounds);
    // Centre and transform are the layer's position and (plane part of its) transform, so a
    // change made on the layer is the view's too.
    FNPoint center() const;
    virtual void setCenter(FNPoint center);
    FNAffineTransform transform() const;
    void setTransform(const FNAffineTransform& transform);

    double alpha() const;
    void setAlpha(double alpha);
    // Hidden views draw nothing and take no touches. For a view that animates its hidden flag,
    // inside an animation block the change is the model at once, but what shows fades: a view
    // hiding fades out from what it shows and is gone at the end, a view showing fades in to its
    // alpha (alpha itself stays as set). Other views show or hide at once.
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    // Whether the view's class treats hidden as animatable (most do not).
    virtual bool _animatesHidden() const { return false; }
    // Whether the compositor leaves the view out now: hidden, and no fade out still runs.
    bool presentationIsHidden() const;
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    const std::shared_ptr<PWColor>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(const std::shared_ptr<PWColor>& color);
    bool clipsToBounds() const { return clipsToBounds_; }
    // Only what the mask view's picture covers (its alpha, laid over this view's bounds from the
    // mask's frame) of this view and its subviews shows. The mask is no subview.
    const std::shared_ptr<PWView>& maskView() const { return maskView_; }
    void setMaskView(std::shared_ptr<PWView> view) { maskView_ = std::move(view); }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Draws the view blended onto the backdrop beneath it: 0 plainly, 3 as an overlay, 7 as a colour
    // dodge (any other mode draws plainly). Sets the layer's compositing filter.
    void setDrawsAsBackdropOverlayWithBlendMode(int blendMode);
    int backdropOverlayBlendMode() const { return backdropOverlayBlendMode_; }
    // Sets the layer's contents gravity.
    PWViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(PWViewContentMode mode);
    // The compositor's node for this view, made with it.
    const std::shared_ptr<LYLayer>& layer() const { return layer_; }

    // What is on screen now (or at another media time) while animations run: the model values
    // above moved by the animations of the view's layer (its superviews' animations not included).
    FNRect presentationFrame(std::optional<double> mediaTime = {}) const;
    FNRect presentationBounds(std::optional<double> mediaTime = {}) const;
    FNPoint presentationCenter(std::optional<double> mediaTime = {}) const;
    FNAffineTransform presentationTransform(std::optional<double> mediaTime = {}) const;
    double presentationAlpha(std::optional<double> mediaTime = {}) const;

    // The tree. Adding a view that has a superview moves it; adding a subview again brings it to
    // the front. A view cannot be added into itself or one of its subviews.
    std::shared_ptr<PWView> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<PWView>>& subviews() const { return subviews_; }
    // The window the view is in, through its superviews; nullptr when none (a window is in none).
    std::shared_ptr<PWWindow> window() const;
    bool isDescendantOfView(const PWView* view) const;
    void addSubview(const std::shared_ptr<PWView>& view);
    // An index past the end adds at the front.
    void insertSubviewAtIndex(const std::shared_ptr<PWView>& view, std::size_t index);
    // The sibling must be a subview; otherwise the view goes to the front (above) or back (below).
    void insertSubviewAboveSubview(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& sibling);
    // Subviews of other views are left alone.
    void bringSubviewToFront(const std::shared_ptr<PWView>& view);
    void sendSubviewToBack(const std::shared_ptr<PWView>& view);
    void removeFromSuperview();

    // Told around every change of the tree; a view moving between windows hears the window
    // messages for itself and each of its subviews.
    virtual void willMoveToSuperview(const std::shared_ptr<PWView>&) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<PWWindow>&) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<PWView>&) {}
    virtual void willRemoveSubview(const std::shared_ptr<PWView>&) {}

    // Layout. A view marked for layout is laid out on the main queue's next turn, or at once by
    // layoutIfNeeded on it or an ancestor: superviews before subviews, and the view's controller
    // told before and after.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    // Lays out the view and every subview below it, marked or not.
    void layoutBelowIfNeeded();
    virtual FNSize sizeThatFits(FNSize) const { return bounds().size; }
    void sizeToFit();

    // Points and rectangles between this view's space and another's (nullptr: the space the
    // topmost superview sits in, the screen's for a window).
    FNPoint convertPointToView(FNPoint point, const PWView* view) const;
    FNPoint convertPointFromView(FNPoint point, const PWView* view) const;
    FNRect convertRectToView(const FNRect& rect, const PWView* view) const;
    FNRect convertRectFromView(const FNRect& rect, const PWView* view) const;
    // The deepest shown, interactive view under the point (in this view's space), front first;
    // nullptr outside the bounds. The event is the touch event when there is one.
    virtual std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event);
    // Whether a recognizer of another view (an ancestor or the window) may begin while this view
    // is under its finger; yes unless a view says otherwise.
    virtual bool gestureRecognizerShouldBeginOverView(const std::shared_ptr<PWGestureRecognizer>&) { return true; }
    virtual bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const;
    // While a view with exclusive touch has a finger no other view takes a new one, and it takes
    // none while another view has one.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // Fingers and buttons delivered to this view (fingers: the view they went down on). What a
    // view does not handle it hands on to its superview.
    using Touches = std::vector<std::shared_ptr<PWTouch>>;
    using Presses = std::vector<std::shared_ptr<PWPress>>;
    virtual void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event);
    virtual void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event);
    virtual void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event);
    virtual void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event);
    virtual void pressesBegan(const Presses& presses, const std::shared_ptr<PWEvent>& event);
    virtual void pressesChanged(const Presses& presses, const std::shared_ptr<PWEvent>& event);
    virtual void pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event);
    virtual void pressesCancelled(const Presses& presses, const std::shared_ptr<PWEvent>& event);

    // Ends the editing of the text field in this view or below it (by force: whatever its
    // delegate says); answers whether none edits there any more.
    bool endEditing(bool force);

    // Recognizers see the fingers that go down in this view or below it, before the views do.
    // Removing one mid-gesture cancels its gesture.
    void addGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<PWGestureRecognizer>>& gestureRecognizers() const
    {
        return gestureRecognizers_;
    }

    // How high the view seems to float above what lies under it, for the shadows and parallax of
    // the compositor; views of one screen share one space of altitudes, so a conversion between
    // two of them keeps the value.
    double visualAltitude() const { return visualAltitude_; }
    void setVisualAltitude(double altitude) { visualAltitude_ = altitude; }
    double convertVisualAltitudeFromView(double altitude, const PWView*) const { return altitude; }

    // Animations. The block runs at once and its changes are the new model values; every centre,
    // bounds, transform, alpha and background it changes animates (the first four on the layer:
    // see the presentation values). The completion runs once on
    // the main queue: after delay and duration with finished true, or on the next turn with false
    // when every animation it started was cut short (by a new animation of the same property of
    // the same view, or removeAllAnimations); when only some were, at the end with false. A zero
    // duration animates nothing and completes on the next turn.
    static void animateWithDurationAnimations(double duration, const Animations& animations);
    static void animateWithDurationAnimationsCompletion(double duration, const Animations& animations,
                                                        Completion completion);
    static void animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned options,
                                                                    const Animations& animations,
                                                                    Completion completion);
    // The toolkit's default damped spring: a slightly underdamped spring let go at rest after the
    // delay; its duration is the time the spring takes to settle. The initial velocity is taken
    // in units of the whole change per second.
    static void _animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
        double delay, double initialSpringVelocity, unsigned options, const Animations& animations, Completion completion);
    // How long the default damped spring takes to settle, let go at rest.
    static double _defaultDampedSpringDuration();
    // Keyframe animations: the block adds keyframes, each a part of the whole duration given by
    // a start and a length relative to it (0 to 1); a keyframe's changes animate over its part.
    // The completion runs once, as for the plain form, at the end of the whole duration. A
    // property changed in two keyframes of one view animates over the later one only.
    static void animateKeyframesWithDurationDelayOptionsAnimationsCompletion(double duration, double delay,
                                                                             unsigned options,
                                                                             const Animations& animations,
                                                                             Completion completion);
    // Only inside the block of animateKeyframes...; without animation its changes apply at once.
    static void addKeyframeWithRelativeStartTimeRelativeDurationAnimations(double relativeStartTime,
                                                                           double relativeDuration,
                                                                           const Animations& animations);
    // The changes of the block do not animate, even inside another animation's block.
    static void performWithoutAnimation(const Animations& actions);
    // Whether changes made now animate.
    static bool _isInAnimationBlock();
    // Cuts short every running animation of this view.
    void removeAllAnimations();
    // Cuts short the running animations of the named properties; answers the names of those that
    // ran.
    std::vector<std::string> removeAnimationsForKeys(const std::vector<std::string>& keys);
    // The properties animating now: "backgroundColor", "bounds", "opacity", "position", "transform".
    std::vector<std::string> animationKeys() const;

    // Motion effects (the parallax that follows the device's tilt): suspended while any reason
    // holds them; ending a reason never begun changes nothing. Recentring moves every effect back
    // to its rest position (counted, for tests).
    static void _beginSuspendingMotionEffectsForReason(const std::string& reason);
    static void _endSuspendingMotionEffectsForReason(const std::string& reason);
    static bool _motionEffectsAreSuspended();
    static std::vector<std::string> _motionEffectSuspensionReasons();
    static void _recenterMotionEffects();
    static unsigned _motionEffectRecenterCountForTesting();
    // Whether views follow the tilt at all: not while the user asked for less motion.
    static bool _motionEffectsSupported();
    // The older right-to-left rule some surfaces still measure by (their text keeps clear of the
    // trailing margin): the global preference "LegacyRightToLeftPreferenceEnabled", off when absent.
    static bool _legacyRTLPreferenceEnabled();
    static constexpr const char* kLegacyRTLPreferenceKey = "LegacyRightToLeftPreferenceEnabled";
    void addMotionEffect(const std::shared_ptr<PWInterpolatingMotionEffect>& effect);
    void removeMotionEffect(const std::shared_ptr<PWInterpolatingMotionEffect>& effect);
    const std::vector<std::shared_ptr<PWInterpolatingMotionEffect>>& motionEffects() const { return motionEffects_; }

    // The controller whose view this is.
    std::shared_ptr<PWViewController> _viewDelegate() const { return viewDelegate_.lock(); }
    void _setViewDelegate(const std::shared_ptr<PWViewController>& controller) { viewDelegate_ = controller; }

    std::string description() const override;

private:
    struct AnimationGroup;
    static void _startAnimationGroup(const std::shared_ptr<AnimationGroup>& group, bool animated, double length);

    void insertSubview(const std::shared_ptr<PWView>& view, std::size_t index);
    void moveSubview(const std::shared_ptr<PWView>& view, std::size_t index);
    std::size_t indexOfSubview(const PWView* view) const;
    // This view when it is a window, else the window it is in.
    std::shared_ptr<PWWindow> enclosingWindow() const;
    void willMoveToWindowBelow(const std::shared_ptr<PWWindow>& window);
    void didMoveToWindowBelow(const std::shared_ptr<PWWindow>& window);
    void layoutIfNeededBelow(bool always);
    void markSubtreeNeedsLayoutAbove();
    // From this view's space to its superview's, the topmost superview's outer space, another view's.
    FNAffineTransform transformToSuperview() const;
    FNAffineTransform transformToRoot() const;
    FNAffineTransform transformToView(const PWView* view) const;

    // The properties a view animation records, one slot each, in the order of their names.
    enum AnimatedProperty : std::uint8_t {
        AnimatedBackgroundColor,
        AnimatedBounds,
        AnimatedOpacity,
        AnimatedPosition,
        AnimatedTransform,
        AnimatedPropertyCount,
    };
    static const char* animatedPropertyName(AnimatedProperty property);
    void recordAnimation(AnimatedProperty property);
    void endAnimation(AnimatedProperty property);

    std::vector<std::shared_ptr<PWInterpolatingMotionEffect>> motionEffects_;
    double visualAltitude_ = 0;
    int backdropOverlayBlendMode_ = 0;
    PWViewContentMode contentMode_ = PWViewContentMode::ScaleToFill;
    bool hidden_ = false;
    bool opaque_ = true;
    bool clipsToBounds_ = false;
    bool exclusiveTouch_ = false;
    std::shared_ptr<PWView> maskView_;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = false;
    // Some view below may be marked for layout: a layout walk passes over the rest of the tree.
    bool subviewNeedsLayout_ = false;
    // Set by the window's constructor: the window lookup asks it of every ancestor.
    bool isWindow_ = false;
    friend class PWWindow;
    std::shared_ptr<PWColor> backgroundColor_;
    const std::shared_ptr<LYLayer> layer_;
    std::vector<std::shared_ptr<PWView>> subviews_;
    std::vector<std::shared_ptr<PWGestureRecognizer>> gestureRecognizers_;
    // The run loop's timer owns an animation in flight: a view that owned it too would, through a
    // completion holding the view, keep both alive for good once the run loop is gone.
    std::array<std::weak_ptr<AnimationGroup>, AnimatedPropertyCount> animations_;
    // The layer's copy of the fade out of an animated hiding, while the layer holds it.
    std::weak_ptr<const LYAnimation> hidingFade_;
    std::weak_ptr<PWViewController> viewDelegate_;
    std::weak_ptr<PWView> superview_;
};
