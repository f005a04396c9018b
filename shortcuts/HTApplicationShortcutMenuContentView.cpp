/*
 * Builds and animates the panel of shortcut rows that grows out of a pressed icon. Construction
 * fixes everything from the icon's frame: the side the panel opens to, the slightly grown frame it
 * peeks to and the full frame it presents to. A caller then feeds a fraction for peek, present or
 * dismiss, and each value sets the panel's frame, the background, the row alphas and the mask
 * anew. The rows are laid out once at full size and scaled with the panel, so hit testing works in
 * the row container's own coordinates. A press on the rows is turned into a highlight and, when it
 * finishes on a row, into a call to the delegate, which is asked first whether the row may be
 * activated.
 */
#include "shortcuts/HTApplicationShortcutMenuContentView.h"

#include "contacts/CQMonogrammer.h"
#include "hearthservices/HTSApplicationService.h"
#include "shortcuts/HTApplicationShortcutMenuItemView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "foundation/FNBundle.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWBackdropView.h"
#include "compositing/LYLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortcutMenuContentBlurRadius = 20;

// Blends two frames component by component. The fraction is held to 0...1, so a value beyond
// either end rests on that end's frame: widths 60 and 248 give 154 at 0.5, and 248 at 1.2.
FNRect shortcutMenuContentInterpolate(const FNRect& from, const FNRect& to, double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    auto mix = [f](double a, double b) { return a + (b - a) * f; };
    return FNRect::make(mix(from.origin.x, to.origin.x), mix(from.origin.y, to.origin.y), mix(from.size.width, to.size.width),
            mix(from.size.height, to.size.height));
}

// A positive inset shrinks the rectangle on all sides and a negative one grows it, which is how
// the peek frame is made. Sizes stop at zero: a width of 30 inset by 20 becomes 0, not -10,
// although the origin still moves by 20.
FNRect shortcutMenuContentInset(const FNRect& rect, double inset)
{
    return FNRect::make(rect.minX() + inset, rect.minY() + inset, std::max(0.0, rect.width() - 2 * inset), std::max(0.0, rect.height() - 2 * inset));
}

// Rectangles that merely touch along an edge count as not overlapping and give an empty rectangle,
// so callers can test the result with isEmpty().
FNRect shortcutMenuContentIntersection(const FNRect& a, const FNRect& b)
{
    const double minX = std::max(a.minX(), b.minX());
    const double minY = std::max(a.minY(), b.minY());
    const double maxX = std::min(a.maxX(), b.maxX());
    const double maxY = std::min(a.maxY(), b.maxY());
    if (maxX <= minX || maxY <= minY)
        return FNRect();
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

double shortcutMenuContentArea(const FNRect& rect)
{
    return rect.isEmpty() ? 0 : rect.size.width * rect.size.height;
}

} // namespace

// HTApplicationShortcutMenuBackgroundView

std::shared_ptr<HTApplicationShortcutMenuBackgroundView> HTApplicationShortcutMenuBackgroundView::make(const FNRect& frame)
{
    // The blur goes in first and the light wash second, so the wash lies over the blurred content.
    auto view = std::make_shared<HTApplicationShortcutMenuBackgroundView>(frame);
    view->setClipsToBounds(true);
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(1);
    settings->setBlurRadius(kShortcutMenuContentBlurRadius);
    view->backdropView_ = std::make_shared<_PWBackdropView>(view->bounds(), settings);
    view->backdropView_->setClipsToBounds(true);
    view->addSubview(view->backdropView_);
    view->dimmingKnockoutView_ = std::make_shared<PWView>(view->bounds());
    // Without an overlay blend the wash carries the panel's lightness on its own.
    view->dimmingKnockoutView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 0.85));
    view->dimmingKnockoutView_->setClipsToBounds(true);
    view->addSubview(view->dimmingKnockoutView_);
    return view;
}

void HTApplicationShortcutMenuBackgroundView::layoutSubviews()
{
    backdropView_->setFrame(bounds());
    dimmingKnockoutView_->setFrame(bounds());
}

// The radius goes to all three layers because each of these views clips to its own bounds.
void HTApplicationShortcutMenuBackgroundView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
    backdropView_->layer()->setCornerRadius(radius);
    dimmingKnockoutView_->layer()->setCornerRadius(radius);
}

// Only the wash fades with the alpha. The blur is either hidden, at exactly 0, or shown in full,
// so it appears with the first non-zero step of a peek.
void HTApplicationShortcutMenuBackgroundView::setBackgroundAlpha(double alpha)
{
    alpha_ = alpha;
    backdropView_->setHidden(alpha == 0);
    dimmingKnockoutView_->setAlpha(alpha);
}

// HTApplicationShortcutMenuContentView

HTApplicationShortcutMenuContentView::HTApplicationShortcutMenuContentView(const FNRect& initialFrame,
                                                                           const FNRect& containerBounds, long orientation,
                                                                           const HTApplicationShortcutItems&,
                                                                           const std::shared_ptr<HTApplication>&)
    : PWView(initialFrame), orientation_(orientation), initialFrame_(initialFrame), containerBounds_(containerBounds)
{
}

// Building is a second step because _build() calls shared_from_this(), which needs a shared_ptr to
// own the object already and so cannot run in the constructor. A view made without this factory
// has no subviews, and layoutSubviews() would dereference null pointers.
std::shared_ptr<HTApplicationShortcutMenuContentView> HTApplicationShortcutMenuContentView::make(
    const FNRect& initialFrame, const FNRect& containerBounds, long orientation, const HTApplicationShortcutItems& shortcutItems,
    const std::shared_ptr<HTApplication>& application)
{
    auto content = std::make_shared<HTApplicationShortcutMenuContentView>(initialFrame, containerBounds, orientation,
                                                                          shortcutItems, application);
    content->_build(shortcutItems, application);
    return content;
}

// The order matters: the views must exist before the corner radius is set, and the position must
// be known before the frames are computed and the rows made, since both depend on it.
void HTApplicationShortcutMenuContentView::_build(const HTApplicationShortcutItems& shortcutItems,
                                                  const std::shared_ptr<HTApplication>& application)
{
    setClipsToBounds(true);
    backgroundView_ = HTApplicationShortcutMenuBackgroundView::make(bounds());
    addSubview(backgroundView_);
    dividerContainer_ = std::make_shared<PWView>(bounds());
    // The dividers lie in a container of their own outside the masked one, so the sliding mask
    // does not cut them and the row container's scale does not thin them.
    dividerContainer_->setUserInteractionEnabled(false);
    addSubview(dividerContainer_);
    rowAndMaskContainer_ = std::make_shared<PWView>(bounds());
    addSubview(rowAndMaskContainer_);
    rowContainer_ = std::make_shared<PWView>(bounds());
    rowAndMaskContainer_->addSubview(rowContainer_);
    maskView_ = std::make_shared<PWImageView>(FNRect());
    maskView_->setOpaque(false);
    // The mask is put on the outer container, not on rowContainer_, so its frame is in panel
    // coordinates and is not affected by the scale on the rows.
    rowAndMaskContainer_->setMaskView(maskView_);
    setCornerRadius(kDefaultCornerRadius);
    // Follows a finger that comes down on the rows themselves (a tap on a presented menu).
    auto press = std::make_shared<PWLongPressGestureRecognizer>();
    // With no minimum duration the recognizer begins on touch-down, so a row highlights at once
    // and a short tap is enough to choose it.
    press->setMinimumPressDuration(0);
    // The action holds the view weakly, since the view owns the recognizer and a strong capture in
    // the closure would keep both alive.
    const std::weak_ptr<HTApplicationShortcutMenuContentView> weak =
        std::static_pointer_cast<HTApplicationShortcutMenuContentView>(shared_from_this());
    press->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto content = weak.lock())
            content->updateSelectionFromPressGestureRecognizer(recognizer);
    });
    addGestureRecognizer(press);

    // The side is chosen for a full menu, so menus of one application open alike whatever they hold.
    menuPosition_ = _preferredMenuPosition(initialFrame_, containerBounds_, 4, orientation_);
    // The mask's soft edge leads from the side away from the icon.
    const char* maskName = nullptr;
    // Positions 3 and 6 align the panel's right edge with the icon in portrait and lie left of it
    // in landscape; 9 and 12 mirror that. The slide direction therefore depends on the horizontal
    // side alone. Position 0 gets no mask image.
    if (menuPosition_ == 3 || menuPosition_ == 6) {
        maskName = "HTApplicationShortcutMenuMaskLeft-KnollHW";
        maskPresentSlideDirection_ = 0;
    } else if (menuPosition_ == 9 || menuPosition_ == 12) {
        maskName = "HTApplicationShortcutMenuMaskRight-KnollHW";
        maskPresentSlideDirection_ = 1;
    }
    if (maskName)
        maskView_->setImage(PWImage::imageNamedInBundle(maskName, FNBundle::mainBundle()));
    maskView_->sizeToFit();
    const long count = static_cast<long>(shortcutItems.size());
    maxConcentricFrame_ = shortcutMenuContentInset(initialFrame_, -kPeekGrowth);
    // The real item count is used here, unlike for the side, so the panel is only as tall as its
    // rows.
    maxMenuFrame_ = _maxMenuFrameInsideContainerBounds(containerBounds_, initialFrame_, menuPosition_, count, orientation_);
    HTApplicationShortcutItems ordered = shortcutItems;
    // Above the icon the first item is the row nearest it.
    if (menuPosition_ == 3 || menuPosition_ == 9)
        std::reverse(ordered.begin(), ordered.end());
    _populateRowsWithShortcutItems(ordered, application);
    // The panel starts hidden and is revealed by the first transition update, provided it has
    // rows.
    setHidden(true);
}

double HTApplicationShortcutMenuContentView::_menuWidth(long orientation)
{
    return orientation == 3 || orientation == 4 ? 264 : 248;
}

// The text size setting counts only in portrait; landscape rows stay at 60. Categories other than
// the two tested use 62. The frame computation and layoutSubviews() both read this height, so the
// panel's height and the rows' positions agree as long as the setting does not change between
// them.
double HTApplicationShortcutMenuContentView::_rowHeight(long orientation)
{
    if (orientation == 3 || orientation == 4)
        return 60;
    const std::string category = PWPreferredContentSizeCategory();
    if (category == PWContentSizeCategoryExtraLarge)
        return 68;
    if (category == PWContentSizeCategoryExtraExtraLarge)
        return 74;
    return 62;
}

// In portrait the gap is 12 above the icon and 10 below it; in landscape, where the panel stands
// beside the icon, it is 12 on either side.
double HTApplicationShortcutMenuContentView::_iconMenuMargin(long orientation, long menuPosition)
{
    if (orientation == 3 || orientation == 4)
        return 12;
    return menuPosition == 3 || menuPosition == 9 ? 12 : 10;
}

// Gives the ideal frame without regard to the container's edges. In portrait, four rows of 62 make
// a 248 by 248 panel; for a 60 by 60 icon at (20, 400), position 9 puts it at (20, 140), which is
// 400 - 12 - 248, and position 12 at (20, 470). In landscape the panel sits beside the icon, with
// 3 and 9 aligned to its bottom edge and 6 and 12 to its top. No items give an empty frame, which
// later steps test for.
FNRect HTApplicationShortcutMenuContentView::_maxMenuFrameForIconFrame(const FNRect& icon, long menuPosition,
                                                                       long itemCount, long orientation)
{
    if (itemCount <= 0)
        return FNRect();
    const double width = _menuWidth(orientation);
    const double height = static_cast<double>(itemCount) * _rowHeight(orientation);
    const double margin = _iconMenuMargin(orientation, menuPosition);
    const bool landscape = orientation == 3 || orientation == 4;
    FNPoint origin{0, 0};
    switch (menuPosition) {
    case 0: origin = {icon.midX(), icon.midY()}; break;
    case 3: origin = landscape ? FNPoint{icon.minX() - margin - width, icon.maxY() - height}
                               : FNPoint{icon.maxX() - width, icon.minY() - margin - height}; break;
    case 6: origin = landscape ? FNPoint{icon.minX() - margin - width, icon.minY()}
                               : FNPoint{icon.maxX() - width, icon.maxY() + margin}; break;
    case 9: origin = landscape ? FNPoint{icon.maxX() + margin, icon.maxY() - height}
                               : FNPoint{icon.minX(), icon.minY() - margin - height}; break;
    case 12: origin = landscape ? FNPoint{icon.maxX() + margin, icon.minY()} : FNPoint{icon.minX(), icon.maxY() + margin}; break;
    default: break;
    }
    return FNRect::make(origin.x, origin.y, width, height);
}

// Tries the four positions in order of preference and takes the first whose frame fits entirely
// within the margins. If none fits, the one with the largest visible area wins, and a tie goes to
// the earlier one because the comparison is strict. Portrait prefers above the icon, landscape
// prefers the icon's right side. The result is 0 when no candidate is visible at all.
long HTApplicationShortcutMenuContentView::_preferredMenuPosition(const FNRect& iconFrame, const FNRect& containerBounds,
                                                                  long itemCount, long orientation)
{
    const FNRect allowed = shortcutMenuContentInset(containerBounds, kContainerMargin);
    const bool landscape = orientation == 3 || orientation == 4;
    const long portraitOrder[] = {9, 3, 12, 6};
    const long landscapeOrder[] = {12, 6, 9, 3};
    long best = 0;
    double bestArea = 0;
    for (long position : landscape ? landscapeOrder : portraitOrder) {
        const FNRect frame = _maxMenuFrameForIconFrame(iconFrame, position, itemCount, orientation);
        const FNRect visible = shortcutMenuContentIntersection(frame, allowed);
        if (!frame.isEmpty() && visible == frame)
            return position;
        const double area = shortcutMenuContentArea(visible);
        if (area > bestArea) {
            bestArea = area;
            best = position;
        }
    }
    return best;
}

// Slides the ideal frame back inside the margins without resizing it. With the allowed area ending
// at x = 310 and a frame from 100 to 348, the visible part ends at 310, so the frame moves by -38
// to run from 62 to 310. An edge that already fits contributes 0.
FNRect HTApplicationShortcutMenuContentView::_maxMenuFrameInsideContainerBounds(const FNRect& containerBounds,
                                                                                const FNRect& iconFrame, long menuPosition,
                                                                                long itemCount, long orientation)
{
    FNRect frame = _maxMenuFrameForIconFrame(iconFrame, menuPosition, itemCount, orientation);
    const FNRect allowed = shortcutMenuContentInset(containerBounds, kContainerMargin);
    const FNRect visible = shortcutMenuContentIntersection(frame, allowed);
    // Without any overlap there is no visible edge to measure the shift from, so the frame is
    // returned where it is.
    if (frame.isEmpty() || visible.isEmpty())
        return frame;
    frame.origin.x += (visible.maxX() - frame.maxX()) + (visible.minX() - frame.minX());
    frame.origin.y += (visible.maxY() - frame.maxY()) + (visible.minY() - frame.minY());
    return frame;
}

void HTApplicationShortcutMenuContentView::_populateRowsWithShortcutItems(const HTApplicationShortcutItems& items,
                                                                          const std::shared_ptr<HTApplication>& application)
{
    itemViews_.clear();
    dividers_.clear();
    if (items.empty())
        return;
    // A single item with an icon clears the option for every row, so all rows are made with the
    // same setting.
    const bool anyIcon = std::any_of(items.begin(), items.end(), [](const auto& item) { return item && item->icon(); });
    const unsigned options = anyIcon ? 0 : HTApplicationShortcutMenuItemView::kOptionNoItemHasIcon;
    // One monogrammer for all the rows, made only when a contact row asks.
    std::shared_ptr<CQMonogrammer> monogrammer;
    // The provider captures the local pointer by reference, so it can be called only until this
    // function returns.
    const HTApplicationShortcutMenuItemView::MonogrammerProvider monogrammerProvider = [&monogrammer] {
        if (!monogrammer)
            monogrammer = std::make_shared<CQMonogrammer>(
                CQMonogrammer::kLightStyle, 35, PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 1);
        return monogrammer;
    };
    for (const auto& item : items) {
        auto row = HTApplicationShortcutMenuItemView::make(item, menuPosition_, orientation_, application, options,
                                                           monogrammerProvider);
        rowContainer_->addSubview(row);
        // The first row gets no divider, so there is one fewer divider than rows, and divider i
        // lies between rows i and i + 1. Dividers start transparent and appear only at the end of
        // the presentation.
        if (!itemViews_.empty()) {
            auto divider = std::make_shared<PWView>(FNRect());
            divider->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.08));
            divider->setAlpha(0);
            dividerContainer_->addSubview(divider);
            dividers_.push_back(divider);
        }
        itemViews_.push_back(row);
    }
    setNeedsLayout();
}

void HTApplicationShortcutMenuContentView::layoutSubviews()
{
    const double width = _menuWidth(orientation_);
    const double height = _rowHeight(orientation_);
    backgroundView_->setFrame(bounds());
    dividerContainer_->setFrame(bounds());
    rowAndMaskContainer_->setFrame(bounds());
    // The rows are laid out at full size; the row container's transform fits them to the panel.
    const FNRect full = maxMenuFrame_.isEmpty() ? bounds() : FNRect::make(0, 0, maxMenuFrame_.size.width, maxMenuFrame_.size.height);
    rowContainer_->setBounds(full);
    // Bounds and center are set instead of the frame because the container carries a scale
    // transform, and a frame is not meaningful to set on a transformed view. Centering it makes
    // the scaled rows cover the panel exactly.
    rowContainer_->setCenter({bounds().midX(), bounds().midY()});
    for (std::size_t index = 0; index < itemViews_.size(); ++index) {
        const double y = static_cast<double>(index) * height;
        // Rows after the first give up their top point to the divider: with a height of 62, row 1
        // starts at 63 and is 61 tall, so it still ends at 124.
        itemViews_[index]->setFrame(index == 0 ? FNRect::make(0, 0, width, height) : FNRect::make(0, y + 1, width, height - 1));
    }
    // The dividers are not under the rows' transform, so their positions are scaled by hand while
    // their thickness stays 1. With the panel at 124 of its full 248, the first divider, at 62 in
    // full size, lies at 31.
    const double scaleY = full.size.height > 0 ? bounds().size.height / full.size.height : 1;
    for (std::size_t index = 0; index < dividers_.size(); ++index)
        dividers_[index]->setFrame(FNRect::make(0, static_cast<double>(index + 1) * height * scaleY, bounds().size.width, 1));
}

// Must be called with Dismiss before the first dismiss update, since it records the frame the
// panel shrinks from. This lets a dismissal start from wherever the panel is, even halfway through
// presenting. The other types need no preparation.
void HTApplicationShortcutMenuContentView::prepareForTransitionType(TransitionType type)
{
    if (type == Dismiss)
        dismissStartingFrame_ = frame();
}

// Peek and Present run from 0 to 1, while Dismiss runs backwards: 1 is the frame recorded at its
// start and 0 is the icon. A menu without rows stays hidden throughout.
void HTApplicationShortcutMenuContentView::updateFractionForTransitionType(double fraction, TransitionType type)
{
    if (!itemViews_.empty())
        setHidden(false);
    switch (type) {
    case Peek: _peekForFraction(fraction); break;
    case Present: _presentForFraction(fraction); break;
    case Dismiss: _dismissForFraction(fraction); break;
    }
}

// How much wider the panel currently is than the icon frame it started from: 66 over 60 gives 1.1.
// An initial frame without width gives 1, avoiding a division by zero.
double HTApplicationShortcutMenuContentView::peekScaleAmount() const
{
    return initialFrame_.size.width > 0 ? frame().size.width / initialFrame_.size.width : 1;
}

void HTApplicationShortcutMenuContentView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
    backgroundView_->setCornerRadius(radius);
}

// Grows the panel evenly around the icon while the rows stay invisible. The wash follows the
// square of the fraction, so it comes in slowly: 0.15 at 0.5 and 0.6 at 1, the very value
// presenting starts from.
void HTApplicationShortcutMenuContentView::_peekForFraction(double fraction)
{
    backgroundView_->setBackgroundAlpha(0.6 * fraction * fraction);
    setFrame(shortcutMenuContentInterpolate(initialFrame_, maxConcentricFrame_, fraction));
    // The invisible rows are parked a fifth of the icon's width to the side, 12 points for a
    // 60-point icon: to the right for 9 and 12, to the left otherwise. Presenting or dismissing
    // resets this transform.
    const double shift = 0.2 * initialFrame_.size.width * (menuPosition_ == 9 || menuPosition_ == 12 ? 1 : -1);
    for (const auto& row : itemViews_) {
        row->setAlpha(0);
        row->textContainer()->setAlpha(0);
        row->setTransform(FNAffineTransform::translation(shift, 0));
    }
    _updateRowContainerTransformForFrame(frame());
}

// Continues from where a full peek ends: at 0 both the frame and the background alpha equal the
// peek's values at 1, so the hand-over shows no jump.
void HTApplicationShortcutMenuContentView::_presentForFraction(double fraction)
{
    // The tenth power holds the text and the mask's solid fill back until late: about 0.001 at
    // 0.5, 0.35 at 0.9 and 1 at 1.
    const double exponential = std::pow(fraction, 10);
    backgroundView_->setBackgroundAlpha(0.6 + 0.4 * fraction);
    setFrame(shortcutMenuContentInterpolate(maxConcentricFrame_, maxMenuFrame_, fraction));
    // The frame has to be set before this call, because the row container's scale is taken from
    // the current frame.
    _updateRowsForFraction(fraction, exponential);
    for (const auto& row : itemViews_)
        row->setAlpha(fraction);
    _updateMaskForFraction(fraction, exponential, frame());
    maskView_->setAlpha(0.6 + 0.4 * fraction);
}

// The recorded frame is the second end of the blend, so a falling fraction brings the panel back
// to the icon. The background alpha is left as the last peek or present step set it.
void HTApplicationShortcutMenuContentView::_dismissForFraction(double fraction)
{
    const double exponential = std::pow(fraction, 10);
    setFrame(shortcutMenuContentInterpolate(initialFrame_, dismissStartingFrame_, fraction));
    _updateRowsForFraction(fraction, exponential);
    // Here whole rows follow the tenth power, so they fade almost at once as the fraction falls
    // from 1, well before the panel reaches the icon.
    for (const auto& row : itemViews_)
        row->setAlpha(exponential);
    _updateMaskForFraction(fraction, exponential, frame());
}

// Slides the mask in from the icon's side, with a head start of 0.3. For a 248-point panel at
// fraction 0.4, shown is 0.7 and the mask lies 74.4 points to the right for direction 0, or to the
// left for direction 1. From 0.7 on it covers the panel fully.
void HTApplicationShortcutMenuContentView::_updateMaskForFraction(double fraction, double exponential, const FNRect& frame)
{
    const double shown = std::clamp(fraction + 0.3, 0.0, 1.0);
    const double width = frame.size.width;
    const double x = maskPresentSlideDirection_ == 1 ? -(1 - shown) * width : (1 - shown) * width;
    maskView_->setFrame(FNRect::make(x, 0, width, frame.size.height));
    // Once nearly presented the black behind the image shows every row.
    maskView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, exponential));
}

void HTApplicationShortcutMenuContentView::_updateRowsForFraction(double fraction, double exponential)
{
    for (const auto& row : itemViews_) {
        row->textContainer()->setAlpha(exponential);
        // The rows reveal themselves from the icon's side as the panel grows.
        row->setTransform(FNAffineTransform::identity());
    }
    // The dividers switch on near the end instead of fading, so they are not seen moving while the
    // panel still grows.
    for (const auto& divider : dividers_)
        divider->setAlpha(fraction > 0.98 ? 1 : 0);
    _updateRowContainerTransformForFrame(frame());
}

// Scales the full-size rows to the panel's current size, each axis on its own: a 248 by 248 menu
// shown at 124 by 62 uses 0.5 and 0.25. Either frame being empty leaves the transform alone, which
// also avoids dividing by zero.
void HTApplicationShortcutMenuContentView::_updateRowContainerTransformForFrame(const FNRect& frame)
{
    if (maxMenuFrame_.isEmpty() || frame.isEmpty())
        return;
    rowContainer_->setTransform(FNAffineTransform::scale(frame.size.width / maxMenuFrame_.size.width,
                                                             frame.size.height / maxMenuFrame_.size.height));
    // The center of the row container and the dividers depend on the panel's size, so they need a
    // new layout pass after each step.
    setNeedsLayout();
}

// Highlights the row under the finger while the press goes on, then settles the choice when it
// finishes.
void HTApplicationShortcutMenuContentView::updateSelectionFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // The point is converted into the row container, which undoes its scale, so it can be compared
    // directly with the rows' full-size frames.
    const FNPoint location = recognizer->locationInView(rowContainer_);
    long hit = -1;
    for (std::size_t index = 0; index < itemViews_.size(); ++index)
        if (itemViews_[index]->frame().containsPoint(location)) {
            hit = static_cast<long>(index);
            break;
        }
    const auto state = recognizer->state();
    if (state == PWGestureRecognizerState::Began || state == PWGestureRecognizerState::Changed) {
        // Every row is set on each move, so sliding to another row clears the previous highlight,
        // and sliding off all of them, with hit at -1, clears every one.
        for (std::size_t index = 0; index < itemViews_.size(); ++index)
            itemViews_[index]->setHighlighted(static_cast<long>(index) == hit);
        return;
    }
    if (state != PWGestureRecognizerState::Ended && state != PWGestureRecognizerState::Cancelled &&
        state != PWGestureRecognizerState::Failed)
        return;
    // Highlights are cleared before the choice is judged, so a press that ends off the rows, or on
    // a row the delegate refuses, leaves nothing lit.
    for (const auto& row : itemViews_)
        row->setHighlighted(false);
    if (hit < 0)
        return;
    const auto& row = itemViews_[static_cast<std::size_t>(hit)];
    // The lock keeps the delegate alive through both calls. If it is gone, or the row has no item,
    // nothing is activated.
    auto delegate = delegate_.lock();
    if (!row->shortcutItem() || !delegate || !delegate->menuContentViewCanActivateShortcutItem(*this, row->shortcutItem()))
        return;
    // The chosen row is lit again and stays so after the call. The index passed on is the row's
    // place from the top, which for positions 3 and 9 counts through the reversed items.
    row->setHighlighted(true);
    delegate->menuContentViewActivateShortcutItemIndex(*this, row->shortcutItem(), hit);
}
