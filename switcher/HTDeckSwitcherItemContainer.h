/*
 * Presents one deck card as a view that also implements the delegate protocols for scrolling and
 * gestures, and defines the interface through which the card puts questions and events to its
 * deck. Appearance comes in from outside through setters such as those for blur, scale and
 * opacity, while drags and taps arrive in the toolkit callbacks. The page can be replaced through
 * setPageView, whereas the display item is fixed at construction. The deck is held weakly, so the
 * card never keeps it alive.
 */
#pragma once

#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWView.h"

#include <memory>

// These types appear below only behind pointers and references, so naming them is enough; a member
// held by value would need the full header.
class HTAppSwitcherSettings;
class HTDeckSwitcherIconImageContainerView;
class HTDeckSwitcherItemContainer;
class HTDeckSwitcherPageView;
class HTDisplayItem;
class HTWorkspaceTransitionRequest;
class PWLabel;
class PWLongPressGestureRecognizer;
class PWTapGestureRecognizer;

// What a deck card asks of the deck that holds it.
class HTDeckSwitcherItemContainerDelegate {
public:
    virtual ~HTDeckSwitcherItemContainerDelegate() = default;
    // Each method of this interface is handed the container itself, so one delegate can serve many
    // cards and tell which of them is asking.
    virtual bool isDisplayItemOfContainerRemovable(HTDeckSwitcherItemContainer& container) = 0;
    virtual bool shouldShowIconAndLabelOfContainer(HTDeckSwitcherItemContainer& container) = 0;
    virtual void killDisplayItemOfContainerWithVelocity(HTDeckSwitcherItemContainer& container, float velocity) = 0;
    // The count lets the deck answer differently for one tap and for two; the container keeps a
    // separate recognizer for each.
    virtual bool canSelectDisplayItemOfContainerNumberOfTaps(HTDeckSwitcherItemContainer& container, int taps) = 0;
    virtual void selectedDisplayItemOfContainer(HTDeckSwitcherItemContainer& container) = 0;
    virtual FNRect frameForPageViewOfContainerFullyPresented(HTDeckSwitcherItemContainer& container, bool fullyPresented) = 0;
    virtual void scrollViewKillingProgressUpdatedOfContainer(float progress, HTDeckSwitcherItemContainer& container) = 0;
    virtual float minimumVerticalTranslationForKillingOfContainer(HTDeckSwitcherItemContainer& container) = 0;
};

// One card of the deck: its page in a vertical paging scroll view whose second page quits the
// card's application, the taps that select it, its icon and title above it, and a blur whose
// strength the deck sets, confined to the part of the card that is not covered.
class HTDeckSwitcherItemContainer : public PWView, public PWScrollViewDelegate, public PWGestureRecognizerDelegate {
public:
    // Use withFrameDisplayItemDelegate; the subviews are added there.
    HTDeckSwitcherItemContainer(const FNRect& frame, std::shared_ptr<HTDisplayItem> item,
                                const std::shared_ptr<HTDeckSwitcherItemContainerDelegate>& delegate);
    static std::shared_ptr<HTDeckSwitcherItemContainer>
    withFrameDisplayItemDelegate(const FNRect& frame, std::shared_ptr<HTDisplayItem> item,
                                 const std::shared_ptr<HTDeckSwitcherItemContainerDelegate>& delegate);

    static double spacingBetweenIconAndLabel() { return 8; }
    static double spacingBetweenSnapshotAndIcon() { return 8; }
    static double spacingBetweenEdgeAndIcon();
    static double iconSize();
    // Static, like the measures above, so a deck can work out its layout before any card exists.
    static double preferredRestingVisibleMarginForBounds(const FNRect& bounds);

    // Returns a reference to the member, which changes with setPageView; copy the pointer to hold
    // on to a page across such a call.
    const std::shared_ptr<HTDeckSwitcherPageView>& pageView() const { return pageView_; }
    void setPageView(const std::shared_ptr<HTDeckSwitcherPageView>& pageView);
    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    // Yields null once the deck is gone, so test the result before each use rather than keeping
    // it.
    std::shared_ptr<HTDeckSwitcherItemContainerDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<PWScrollView>& verticalScrollView() const { return verticalScrollView_; }
    const std::shared_ptr<PWView>& iconAndLabelContainer() const { return iconAndLabelContainer_; }
    const std::shared_ptr<HTDeckSwitcherIconImageContainerView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<PWLabel>& iconTitle() const { return iconTitle_; }
    float killVelocity() const { return killVelocity_; }
    float killingProgress();

    float contentCornerRadiusProgress() const { return contentCornerRadiusProgress_; }
    void setContentCornerRadiusProgress(float progress);
    float contentBlurRadiusProgress() const { return contentBlurRadiusProgress_; }
    void setContentBlurRadiusProgress(float progress);
    float contentPageViewScale() const { return contentPageViewScale_; }
    void setContentPageViewScale(float scale);
    float titleOpacity() const { return titleOpacity_; }
    void setTitleOpacity(float opacity);
    float titleAndIconOpacity() const { return titleAndIconOpacity_; }
    void setTitleAndIconOpacity(float opacity);
    float unobscuredMargin() const { return unobscuredMargin_; }
    void setUnobscuredMargin(float margin);
    bool blurEnabled() const { return blurEnabled_; }
    bool disableBlurInputBoundsUpdatesForDismissal() const { return disableBlurInputBoundsUpdatesForDismissal_; }

    // No field of this class holds the darkening, the shadow clipping or the hysteresis, so their
    // accessors cannot be simple reads and writes like those above.
    double darkeningAlpha() const;
    void setDarkeningAlpha(double alpha);
    bool shouldClipShadow() const;
    void setShouldClipShadow(bool clip);
    FNRect shadowClippingFrame() const;
    void setShadowClippingFrame(const FNRect& frame);
    double killGestureHysteresis();
    void setKillGestureHysteresis(double hysteresis);

    // Passed on to the page.
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void updateTransitionProgress(double progress);
    void interactionDidEnd(bool committed);
    void transitionDidEndForPresentation(bool success, bool presentation);
    void prepareToBecomeVisibleIfNecessary();
    void respondToBecomingInvisibleIfNecessary();

    // PWView
    void layoutSubviews() override;
    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    // The target offset comes by pointer, so the callback can change where the scrolling comes to
    // rest as well as read it.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView,
                                                                  FNPoint velocity, FNPoint* targetContentOffset) override;
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    // Answers true for every pair, so that a press, a tap and a drag can be followed at the same
    // time instead of one shutting out the others.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                            const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }

private:
    FNRect _scrollViewFrame() const;
    // The delegate's methods take the container by non-const reference, so a method that consults
    // the deck with this card cannot be const. Making this one const, or asking the deck from a
    // const neighbour such as _iconFrame, would fail to compile for that reason.
    FNRect _pageViewFrame();
    FNSize _scrollContentSize();
    FNRect _iconFrame() const;
    FNRect _titleFrame() const;
    FNRect _iconGroupFrame();
    FNRect _blurFrame();
    double _effectiveIconOpacity();
    void _applyVisualStyle();
    void _updateBlur();
    void _addIconAndTitle();
    void _removeIconAndTitle();
    // Takes the base recognizer type, so the same handler can be attached to both the single and
    // the double tap.
    void _tapped(const std::shared_ptr<PWGestureRecognizer>& recognizer);

    std::shared_ptr<HTDeckSwitcherPageView> pageView_;
    // Const, so a card stands for the same item all its life; another item needs another
    // container.
    const std::shared_ptr<HTDisplayItem> displayItem_;
    std::shared_ptr<PWScrollView> verticalScrollView_;
    std::shared_ptr<PWView> iconAndLabelContainer_;
    std::shared_ptr<HTDeckSwitcherIconImageContainerView> iconImageView_;
    std::shared_ptr<PWLabel> iconTitle_;
    float killVelocity_ = 0;
    float contentCornerRadiusProgress_ = 0;
    float contentBlurRadiusProgress_ = 1;
    float contentPageViewScale_ = 1;
    float titleOpacity_ = 1;
    float titleAndIconOpacity_ = 1;
    std::shared_ptr<PWLongPressGestureRecognizer> pressDownGestureRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> tapGestureRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> doubleTapGestureRecognizer_;
    // The press began with the fingers now down (or just lifted), and was not cancelled.
    bool pressBegan_ = false;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    bool disableBlurInputBoundsUpdatesForDismissal_ = false;
    // Starts false although the blur progress starts at 1, so the progress alone does not tell
    // whether a blur is on.
    bool blurEnabled_ = false;
    float lastBlurRadius_ = 0;
    FNRect lastBlurFrame_;
    float unobscuredMargin_ = 0;
    // Asked once per drag whether the card is to be quit.
    bool killRequested_ = false;
    // Weak because the deck holds its cards: a strong pointer back would form a cycle that frees
    // neither. Const, so a card cannot be handed to another deck.
    const std::weak_ptr<HTDeckSwitcherItemContainerDelegate> delegate_;
};
