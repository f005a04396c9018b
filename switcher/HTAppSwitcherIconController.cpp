/*
 * Lays out a row of app icons in a scroll view, creates the icon views as their slots come into
 * sight, and keeps the row in step with a delegate. A new list runs through a full reload, while
 * scrolling goes through a recalculation that works out the spacing for the current offset and
 * moves the icons and offset to match. The item list, the stored centres and the current spacing
 * describe one layout and have to change together. One flag records that the user's drag drives
 * the motion, so that just those offsets are reported. A second flag stops the offset changes made
 * during respacing from starting another respacing.
 */
#include "switcher/HTAppSwitcherIconController.h"

#include "applications/HTDisplayItem.h"
#include "core/HTDeviceClass.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "switcher/HTStopScrollingGestureRecognizer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a main screen the height is 0, which sends callers to their branch for the shortest
// phones.
double iconStripReferenceHeight()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds().size.height : 0;
}

// Null matches nothing, not even another null; otherwise the same object or an equal one will do.
bool iconStripSameItem(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b)
{
    return a && b && (a == b || a->isEqual(b.get()));
}

} // namespace

// The size gives the width, while the device class and the screen's reference height choose the
// formula, so a turned strip keeps its formula and changes the width alone. At width 375 with
// reference height 667 the middle phone branch gives 42.25 + 93.75 = 136; a tablet strip 768 wide
// gives 85 + 195 = 280.
double HTAppSwitcherIconController::nominalDistanceBetween3IconCentersForSize(FNSize size)
{
    const double width = size.width;
    if (HTDeviceIsTablet())
        return std::round(85 + 0.25390625 * width);
    const double height = iconStripReferenceHeight();
    if (height > 667)
        return std::round(43.3 + 0.25 * width);
    if (height > 568)
        return std::round(42.25 + 0.25 * width);
    return std::round(-33.096775 + 0.45967743 * width);
}

// A quarter of the width plus an eighth of the icon image: with images 60 wide and a strip of 375,
// 7.5 + 93.75 = 101.25 rounds to 101.
double HTAppSwitcherIconController::nominalDistanceBetween5IconCentersForSize(FNSize size)
{
    return std::round(0.125 * HTIconView::defaultIconImageSize().width + 0.25 * size.width);
}

// The unqualified _labelHeight is this class's own, 5 taller than the base icon view's, so the
// default frame has room for the taller label.
FNSize HTAppSwitcherIconView::defaultIconSize()
{
    const FNRect visible = _rectForLayoutMetric(1);
    return {visible.size.width, visible.size.height + _labelHeight()};
}

FNSize HTAppSwitcherIconView::maxLabelSize()
{
    // As wide as five of the strip's icons are apart across the main screen turned a quarter.
    const FNSize screen = PWScreen::mainScreen()->_referenceBounds().size;
    // Height goes in as the width: on a 375 by 667 screen with images 60 wide, 7.5 + 166.75 =
    // 174.25 gives labels 174 wide. The label height stays that of the base class.
    return {HTAppSwitcherIconController::nominalDistanceBetween5IconCentersForSize({screen.height, screen.width}),
            HTIconView::maxLabelSize().height};
}

double HTAppSwitcherIconView::_labelVerticalOffset() const
{
    if (HTDeviceIsTablet())
        return 6.0;
    const double height = PWScreen::mainScreen()->_referenceBounds().size.height;
    if (height > 667)
        return double(-4.0f / 3.0f);
    if (height > 568)
        return 2.5;
    // The shortest phones alone vary with location; 6 is the value viewMapLocationForIcon answers
    // for orientations 3 and 4.
    return location() == 6 ? -1.0 : 5.0;
}

HTAppSwitcherIconController::HTAppSwitcherIconController()
{
    // This frame stands in for a real icon view wherever none exists yet, as in the visibility
    // test.
    iconViewDefaultFrame_ = {{0, 0}, HTAppSwitcherIconView::defaultIconSize()};
}

// The scroll view and the icon map both know this object as their delegate and may be held
// elsewhere, so they are detached before it goes. Neither exists if the view was never loaded.
HTAppSwitcherIconController::~HTAppSwitcherIconController()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
    if (iconViewMap_)
        iconViewMap_->invalidate();
}

// Needs a shared_ptr to own the controller already, so it can't be used in the constructor; the
// wiring that needs it is done in loadView.
std::shared_ptr<HTAppSwitcherIconController> HTAppSwitcherIconController::self()
{
    return std::static_pointer_cast<HTAppSwitcherIconController>(shared_from_this());
}

void HTAppSwitcherIconController::loadView()
{
    if (scrollView_)
        return;
    auto me = self();
    auto root = std::make_shared<PWView>(FNRect{});
    root->setBackgroundColor(PWColor::clearColor());
    // The view isn't set yet, so this first pass measures the main screen; reloadInOrientation
    // measures again from the view's own bounds.
    _recalculateBaseIconSpacingValues();
    scrollView_ = std::make_shared<PWScrollView>(FNRect{});
    scrollView_->setBounces(true);
    scrollView_->setPagingEnabled(false);
    scrollView_->setAlwaysBounceVertical(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(PWColor::clearColor());
    // Icons stay drawn when they reach outside the scroll view's frame.
    scrollView_->setClipsToBounds(false);
    scrollView_->setScrollEnabled(true);
    scrollView_->setDelegate(me);
    root->addSubview(scrollView_);
    iconContainer_ = std::make_shared<PWView>(FNRect{{0, 0}, scrollView_->bounds().size});
    scrollView_->addSubview(iconContainer_);
    root->setFrame({{0, 0}, scrollView_->bounds().size});
    stopScrollingGesture_ = std::make_shared<HTStopScrollingGestureRecognizer>();
    // Touches go on to the icons and the scroll view even when this recognizer fires.
    stopScrollingGesture_->setCancelsTouchesInView(false);
    // The controller owns the recognizer and the recognizer owns its closure, so a strong capture
    // would form a cycle and keep the controller alive.
    std::weak_ptr<HTAppSwitcherIconController> weakSelf = me;
    stopScrollingGesture_->addTargetAction(scrollView_, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto strong = weakSelf.lock();
        if (strong && recognizer->state() == PWGestureRecognizerState::Began)
            if (auto owner = strong->delegate())
                owner->switcherIconScrollerBeganPanning(*strong);
    });
    scrollView_->addGestureRecognizer(stopScrollingGesture_);
    setView(root);

    auto controller = HTIconController::sharedInstance();
    auto model = controller ? controller->model() : nullptr;
    // The map gets the controller both as its own delegate and as that of the views. The model may
    // be null here if there is no icon controller.
    iconViewMap_ = HTIconViewMap::withIconModelScreenDelegateViewDelegate(model, PWScreen::mainScreen(), me, me);
    if (iconViewMap_)
        iconViewMap_->setLegibilitySettings(legibilitySettings_);
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, HTIconModelDidReloadIconsNotification, nullptr, nullptr,
                                                              [weakSelf](const auto& notification) {
                                                                  auto strong = weakSelf.lock();
                                                                  auto icons = HTIconController::sharedInstance();
                                                                  // The registration names no sender, so the sender is
                                                                  // compared with the model in use when the notice
                                                                  // arrives; reloads of other models are ignored.
                                                                  if (strong && icons && notification->object() == icons->model())
                                                                      strong->_iconsReloaded();
                                                              });
}

// Asks the window first, then the running application, and falls back to 1. It checks that the
// view is loaded so that asking for an orientation doesn't create the view.
int HTAppSwitcherIconController::_windowInterfaceOrientation(const HTAppSwitcherIconController* controller)
{
    if (controller && controller->isViewLoaded())
        if (auto window = controller->viewIfLoaded()->window())
            return window->interfaceOrientation();
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->activeInterfaceOrientation() : 1;
}

// Tells no list (nullopt) apart from a list that was set and is empty.
std::optional<HTAppSwitcherIconController::Items> HTAppSwitcherIconController::displayItems() const
{
    if (!appListIsValid_)
        return std::nullopt;
    return appList_;
}

void HTAppSwitcherIconController::setDisplayItems(const Items& items)
{
    // Zero means the strip was never laid out. Once set, the orientation stays until
    // reloadInOrientation gets another, even across a dismissal.
    if (layoutOrientation_ == 0)
        layoutOrientation_ = _windowInterfaceOrientation(this);
    // Every list a caller passes is its own: the strip always reloads.
    appList_ = items;
    // Has to precede the reload, because no icon view is made while the list is marked invalid.
    appListIsValid_ = true;
    reloadInOrientation(layoutOrientation_);
}

// Settings given before the view loads are kept and handed to the map in loadView.
void HTAppSwitcherIconController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (settings == legibilitySettings_)
        return;
    legibilitySettings_ = settings;
    if (iconViewMap_)
        iconViewMap_->setLegibilitySettings(settings);
}

// Takes the loaded view's size, else the main screen's, else zero. It updates the two nominal
// spacings but not the one in use, which the callers set.
void HTAppSwitcherIconController::_recalculateBaseIconSpacingValues()
{
    FNSize size = isViewLoaded() ? viewIfLoaded()->bounds().size : FNSize{};
    if (!isViewLoaded())
        if (auto screen = PWScreen::mainScreen())
            size = screen->bounds().size;
    nominalDistanceBetweenCenters3_ = nominalDistanceBetween3IconCentersForSize(size);
    nominalDistanceBetweenCenters5_ = nominalDistanceBetween5IconCentersForSize(size);
}

FNPoint HTAppSwitcherIconController::_centerOfIndexForDistanceInOrientation(std::size_t index, double distance, int orientation) const
{
    const FNRect bounds = scrollView_->bounds();
    // Item 0 sits half a width in, so it is centred at offset 0. With width 375 and spacing 136,
    // item 2 lies at 187.5 + 272 = 459.5.
    const double x = bounds.width() / 2 + distance * static_cast<double>(index);
    double y = bounds.height() / 2;
    const bool portrait = orientation == 1 || orientation == 2;
    const double height = iconStripReferenceHeight();
    // Icons are raised from the strip's middle by an amount that depends on device and
    // orientation; on the shortest phones y is instead fixed from the top, whatever the strip's
    // height.
    if (HTDeviceIsTablet())
        y -= portrait ? 2 : 14.5;
    else if (height > 667)
        y -= portrait ? 3 : 6;
    else if (height > 568)
        y -= portrait ? 6 : 13.75;
    else
        y = portrait ? 39.5 : 30.5;
    return {x, y};
}

double HTAppSwitcherIconController::_halfWidth() const
{
    return scrollView_->bounds().width() / 2;
}

// The offset that centres the last item, which comes to spacing times (count - 1): four items at
// 136 give 408. An empty or single-item list gives 0, so callers test for that before dividing.
double HTAppSwitcherIconController::_maxXOffsetForDistance(double distance) const
{
    if (appList_.empty())
        return 0;
    return _centerOfIndexForDistanceInOrientation(appList_.size() - 1, distance, layoutOrientation_).x - _halfWidth();
}

// The spacing for a strip at rest on an index. With 8 items and transition index 1, item 0 gets
// the three-icon spacing, items 1 to 5 the five-icon one, and items 6 and 7 the three-icon one
// again. The sums are written as additions because subtracting 3 from a shorter list's count would
// wrap around.
double HTAppSwitcherIconController::_calculateDistanceBetweenCentersBasedOnCenteredIndex(std::size_t index) const
{
    const std::size_t count = appList_.size();
    const std::size_t transition = iconTransitionIndex_;
    if (index + 3 > count)
        return nominalDistanceBetweenCenters3_;
    if (index >= transition && count >= transition + 3)
        return nominalDistanceBetweenCenters5_;
    return nominalDistanceBetweenCenters3_;
}

// The spacing for a strip in motion. It passes from the three-icon to the five-icon value between
// items transition - 1 and transition, and back between items count - 3 and count - 2. Outside
// those two gaps it is constant.
double HTAppSwitcherIconController::_calculateDistanceBetweenCentersBasedOnCurrentContentOffset() const
{
    const std::size_t count = appList_.size();
    const std::size_t transition = iconTransitionIndex_;
    const double d3 = nominalDistanceBetweenCenters3_;
    const double d5 = nominalDistanceBetweenCenters5_;
    // Too few items to fit both changes, so the three-icon spacing holds throughout.
    if (count < transition + 3)
        return d3;
    // Positions are measured in the spacing now in use. _recalculateLayout scales the offset along
    // with the spacing, so the place between two items, and with it the result, stays the same
    // after a respacing apart from rounding.
    const double d = distanceBetweenCenters_;
    const double c = scrollView_->contentOffset().x + _halfWidth();
    // Signed, so that the gap before item 0 counts when the five-icon spacing starts there.
    auto centerX = [&](double index) { return _halfWidth() + d * index; };
    const double transitionIndex = static_cast<double>(transition);
    const double last = static_cast<double>(count);
    const double a = centerX(transitionIndex) - c;
    const double b = centerX(last - 3) - c;
    // Picks the nearer of the two changes. With exactly transition + 3 items both hinge on the
    // same item and the distances are equal, so the sign decides: before that item the spacing is
    // entering, from it on it is leaving.
    const bool entry = (count != transition + 3 && std::fabs(a) < std::fabs(b)) || (count == transition + 3 && b > 0);
    const double pi = std::acos(-1.0);
    if (entry) {
        // With transition index 0 this is the imaginary item -1. At offset 0 the strip is then
        // already at the end of the change, t is 1, and it starts with the five-icon spacing.
        const double p = centerX(transitionIndex - 1) - c;
        if (p >= 0)
            return d3;
        if (a < 0)
            return d5;
        // The fraction of the gap already crossed. Halfway, the cosine is 0 and the weight 0.5, so
        // 136 and 101 blend to 118.5; a quarter of the way the weight is just about 0.146, which
        // makes the change start and end gently.
        const double t = -p / (a - p);
        const float weight = (1.0f - std::cos(static_cast<float>(pi * t))) / 2.0f;
        return static_cast<float>(d3 + weight * (d5 - d3));
    }
    if (b >= 0)
        return d5;
    const double q = centerX(last - 2) - c;
    if (q < 0)
        return d3;
    // Here the fraction grows as the strip leaves the five-icon part, so 1 - s is used to let the
    // weight fall from 1 to 0.
    const double s = -b / (q - b);
    const float weight = (1.0f - std::cos(static_cast<float>(pi * (1 - s)))) / 2.0f;
    return static_cast<float>(d3 + weight * (d5 - d3));
}

// Slots are given for the centre of the icon's image, but a view is placed by its own centre. For
// a view 60 by 80 with its image centred at (30, 30), the point moves down by 10.
FNPoint HTAppSwitcherIconController::_adjustedCenterForIconView(FNPoint point, const std::shared_ptr<HTAppSwitcherIconView>& view) const
{
    if (view) {
        // The bounds and image centre read next depend on the view's layout, so pending layout is
        // done first.
        view->layoutIfNeeded();
        const FNRect bounds = view->bounds();
        const FNPoint image = view->iconImageCenter();
        return {point.x + bounds.midX() - image.x, point.y + bounds.midY() - image.y};
    }
    const FNPoint image = HTIconView::defaultIconImageCenter();
    return {point.x + iconViewDefaultFrame_.midX() - image.x, point.y + iconViewDefaultFrame_.midY() - image.y};
}

// Places the existing icon views and sizes the content for a spacing, which it doesn't store: the
// caller has to set distanceBetweenCenters_ to match. iconViewCenters_ must already have one entry
// per item.
void HTAppSwitcherIconController::_layoutForDistance(double distance)
{
    // Comes first, since the centres are computed from the scroll view's bounds.
    scrollView_->setFrame(view()->bounds());
    for (std::size_t index = 0; index < appList_.size() && index < iconViewCenters_.size(); ++index) {
        const FNPoint center = _centerOfIndexForDistanceInOrientation(index, distance, layoutOrientation_);
        iconViewCenters_[index] = center;
        if (auto iconView = iconViewForDisplayItem(appList_[index]))
            iconView->setCenter(_adjustedCenterForIconView(center, iconView));
    }
    // Half a width follows the last centre so that the last item can reach the middle. Four items
    // at 136 in a width of 375 end at 595.5, the content is 783 wide, and the furthest offset is
    // 783 - 375 = 408.
    const double last = iconViewCenters_.empty() ? _halfWidth() : iconViewCenters_.back().x;
    const FNSize content{last + _halfWidth(), scrollView_->frame().height()};
    iconContainer_->setFrame({{0, 0}, content});
    scrollView_->setContentSize(content);
    scrollView_->setScrollEnabled(appList_.size() > 1);
}

// Respaces the strip while keeping its relative position, and returns that position. Four items at
// spacing 136 and offset 204 are at 0.5; if the spacing becomes 101, the furthest offset is 303
// and the new offset 151.5. Force lays out even when the spacing is unchanged, which an insertion
// needs.
double HTAppSwitcherIconController::_recalculateLayout(bool force)
{
    const double maximum = _maxXOffsetForDistance(distanceBetweenCenters_);
    const double normalized = maximum > 0 ? scrollView_->contentOffset().x / maximum : 0;
    const double spacing = _calculateDistanceBetweenCentersBasedOnCurrentContentOffset();
    if (force || spacing != distanceBetweenCenters_) {
        _layoutForDistance(spacing);
        // Stored before the offset is set, so that a scroll callback caused by it reads the
        // spacing the icons now have.
        distanceBetweenCenters_ = spacing;
        scrollView_->setContentOffset({normalized * _maxXOffsetForDistance(spacing), scrollView_->contentOffset().y});
    }
    return normalized;
}

// Tests a frame of default size around the stored centre, as the item may have no view yet.
// Widening extends the area by half a width on the right, and frames that merely touch don't count
// as visible.
bool HTAppSwitcherIconController::_isIndexVisibleWithPadding(std::size_t index, bool widen) const
{
    if (index >= iconViewCenters_.size())
        return false;
    FNRect area = viewIfLoaded()->bounds();
    if (widen)
        area.size.width += _halfWidth();
    const FNRect inStrip = scrollView_->convertRectFromView(area, viewIfLoaded().get());
    FNRect icon = iconViewDefaultFrame_;
    icon.origin = {iconViewCenters_[index].x - icon.width() / 2, iconViewCenters_[index].y - icon.height() / 2};
    return icon.minX() < inStrip.maxX() && inStrip.minX() < icon.maxX() && icon.minY() < inStrip.maxY() && inStrip.minY() < icon.maxY();
}

// Adds missing views and takes none away: an icon that scrolls out keeps its view until its item
// is removed or replaced, or the strip is reloaded or dismissed.
void HTAppSwitcherIconController::_updateVisibleIconViewsWithPadding(bool widen)
{
    for (std::size_t index = 0; index < appList_.size(); ++index)
        if (_isIndexVisibleWithPadding(index, widen) && !iconViewForDisplayItem(appList_[index]))
            _layoutIconViewInsertingIfNecessaryForDisplayItemAtIndex(index);
}

void HTAppSwitcherIconController::_layoutIconViewInsertingIfNecessaryForDisplayItemAtIndex(std::size_t index)
{
    if (!appListIsValid_ || index >= appList_.size() || !iconViewMap_)
        return;
    const auto& item = appList_[index];
    auto owner = delegate();
    // A hidden item keeps its slot and leaves a gap. It is asked about again at each later update,
    // so its icon can appear once the delegate no longer hides it.
    if (owner && owner->switcherIconScrollerShouldHideIconForDisplayItem(*this, item))
        return;
    auto model = iconViewMap_->iconModel();
    auto icon = model ? model->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
    if (!icon)
        return;
    // The cast fits the class that iconViewClassForIconLocation gives to the map; a view of
    // another kind is passed over.
    auto iconView = std::dynamic_pointer_cast<HTAppSwitcherIconView>(iconViewMap_->iconViewForIcon(icon));
    if (!iconView)
        return;
    iconView->setDelegate(self());
    // Done before centring, because the centring lays out the view and reads its geometry.
    iconView->invalidateLabelLayoutGeometry();
    iconView->setCenter(_adjustedCenterForIconView(index < iconViewCenters_.size() ? iconViewCenters_[index] : FNPoint{}, iconView));
    iconContainer_->addSubview(iconView);
    iconViews_.emplace_back(item, iconView);
}

// Finds the first equal item. A miss gives the largest size_t, so a caller's check against the
// list's size catches it.
std::size_t HTAppSwitcherIconController::_indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    for (std::size_t index = 0; index < appList_.size(); ++index)
        if (iconStripSameItem(appList_[index], item))
            return index;
    return static_cast<std::size_t>(-1);
}

// Null while the item has no view, be it out of sight so far, hidden by the delegate or without an
// icon in the model.
std::shared_ptr<HTAppSwitcherIconView> HTAppSwitcherIconController::iconViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    // The very item: an application listed twice has a slot, and a view, for each.
    for (const auto& [listed, iconView] : iconViews_)
        if (listed == item)
            return iconView;
    return nullptr;
}

std::size_t HTAppSwitcherIconController::_centeredIndex() const
{
    if (iconViewCenters_.empty())
        return 0;
    const double center = scrollView_->contentOffset().x + _halfWidth();
    std::size_t best = 0;
    // A tie goes to the lower index: with width 375, spacing 136 and offset 204 the middle is
    // 391.5, items 1 and 2 are both 68 away, and 1 is returned.
    for (std::size_t index = 1; index < iconViewCenters_.size(); ++index)
        if (std::fabs(iconViewCenters_[index].x - center) < std::fabs(iconViewCenters_[best].x - center))
            best = index;
    return best;
}

// Rebuilds all icon views from the current list. The strip starts at the three-icon spacing, and a
// later scroll or edit brings in the one that fits the offset, which isn't reset here.
void HTAppSwitcherIconController::reloadInOrientation(int orientation)
{
    layoutOrientation_ = orientation;
    // Called to load the view; the steps below use the scroll view that loading creates.
    view();
    _cleanupAllIcons();
    iconViewCenters_.clear();
    _recalculateBaseIconSpacingValues();
    distanceBetweenCenters_ = nominalDistanceBetweenCenters3_;
    dragMaster_ = false;
    // Gives each item an entry before the layout, which fills no more slots than this vector has.
    iconViewCenters_.assign(appList_.size(), FNPoint{});
    _layoutForDistance(distanceBetweenCenters_);
    _updateVisibleIconViewsWithPadding(false);
}

void HTAppSwitcherIconController::_iconsReloaded()
{
    // A strip that was never laid out has nothing to rebuild.
    if (layoutOrientation_ != 0)
        reloadInOrientation(layoutOrientation_);
}

void HTAppSwitcherIconController::setOffsetToIndexAnimated(std::size_t index, bool animated)
{
    // Besides stopping any motion this clears dragMaster_, so the offset set next isn't reported
    // to the delegate as a drag.
    cancelScrolling();
    const double x = _centerOfIndexForDistanceInOrientation(index, distanceBetweenCenters_, layoutOrientation_).x - _halfWidth();
    scrollView_->setContentOffsetAnimated({x, 0}, animated);
}

// Takes the delegate's side of the shared scale: 0.5 with a furthest offset of 408 scrolls to 204.
// Like setOffsetToIndexAnimated it ends a drag's lead first, so the position isn't sent back.
void HTAppSwitcherIconController::setNormalizedOffset(double offset)
{
    cancelScrolling();
    scrollView_->setContentOffset({offset * _maxXOffsetForDistance(distanceBetweenCenters_), 0});
}

bool HTAppSwitcherIconController::isScrolling() const
{
    return scrollView_ && (scrollView_->isTracking() || scrollView_->isDecelerating());
}

// Turning a recognizer off cancels the gesture in progress; turning it on again at once leaves the
// strip ready for the next touch.
void HTAppSwitcherIconController::cancelTracking()
{
    if (!scrollView_)
        return;
    scrollView_->panGestureRecognizer()->setEnabled(false);
    scrollView_->panGestureRecognizer()->setEnabled(true);
}

void HTAppSwitcherIconController::cancelScrolling()
{
    dragMaster_ = false;
    // Setting the present offset without animation stops the strip where it is.
    if (scrollView_)
        scrollView_->setContentOffsetAnimated(scrollView_->contentOffset(), false);
}

// Gives the icon views back and forgets the list, so displayItems answers none again. The scroll
// view, map and orientation are kept for the next list.
void HTAppSwitcherIconController::switcherWasDismissed(bool)
{
    _cleanupAllIcons();
    iconViewCenters_.clear();
    appList_.clear();
    appListIsValid_ = false;
}

// Accepts null, so the completions of edits can pass on whatever view they found. The view goes
// back to the map for reuse, and the icon's entry is dropped.
void HTAppSwitcherIconController::_cleanupIcon(const std::shared_ptr<HTAppSwitcherIconView>& iconView)
{
    if (!iconView)
        return;
    if (auto icon = iconView->icon(); icon && iconViewMap_) {
        iconViewMap_->recycleViewForIcon(icon);
        iconViewMap_->purgeIconFromMap(icon);
    }
    iconView->removeFromSuperview();
}

void HTAppSwitcherIconController::_cleanupAllIcons()
{
    // The list is emptied before any view is handed back, so a lookup during the cleanup doesn't
    // find a view that is on its way out.
    auto views = std::move(iconViews_);
    iconViews_.clear();
    for (const auto& [item, iconView] : views)
        _cleanupIcon(iconView);
}

// Edits

void HTAppSwitcherIconController::insertItemAtIndexDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                          std::size_t index, double duration,
                                                                                          bool updateScrollPosition, Completion completion)
{
    // An index equal to the count appends. A refused insertion calls the completion at once with
    // false.
    if (!item || index > appList_.size()) {
        if (completion)
            completion(false);
        return;
    }
    // Read before the insertion, while indexes and stored centres still describe what is on
    // screen.
    const std::size_t centered = _centeredIndex();
    appList_.insert(appList_.begin() + static_cast<std::ptrdiff_t>(index), item);
    _recalculateBaseIconSpacingValues();
    iconViewCenters_.insert(iconViewCenters_.begin() + static_cast<std::ptrdiff_t>(index), FNPoint{});
    // Forced because the new slot's centre is still zero, even if the spacing doesn't change.
    _recalculateLayout(true);
    _updateVisibleIconViewsWithPadding(false);
    auto inserted = iconViewForDisplayItem(item);
    if (inserted)
        inserted->setAlpha(0);
    // The animation block captures locals by reference and so has to run before this call returns;
    // the completion may run later and holds its own copy.
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [&] {
            if (inserted)
                inserted->setAlpha(1);
            _layoutForDistance(distanceBetweenCenters_);
            // Either the new item is centred, or the item already centred stays so: with item 2
            // centred, an insertion at 1 makes it item 3 and the offset follows.
            if (updateScrollPosition)
                setOffsetToIndexAnimated(index, false);
            else if (index <= centered)
                setOffsetToIndexAnimated(centered + 1, false);
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
}

void HTAppSwitcherIconController::removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, double duration,
                                                                                   bool updateScrollPosition, Completion completion)
{
    const std::size_t removed = _indexOfItem(item);
    if (removed >= appList_.size()) {
        if (completion)
            completion(false);
        return;
    }
    const std::size_t centered = _centeredIndex();
    // The caller's item may be just equal to the listed one, while views are looked up by the very
    // object. The copy also keeps that object alive after it leaves the list.
    const auto listed = appList_[removed];
    std::shared_ptr<HTAppSwitcherIconView> removedView = iconViewForDisplayItem(listed);
    std::erase_if(iconViews_, [&](const auto& entry) { return entry.first == listed; });
    appList_.erase(appList_.begin() + static_cast<std::ptrdiff_t>(removed));
    if (removed < iconViewCenters_.size())
        iconViewCenters_.erase(iconViewCenters_.begin() + static_cast<std::ptrdiff_t>(removed));
    if (removedView) {
        // It shrinks away where it stands, out of the strip that closes up.
        const FNPoint onScreen = removedView->superview()->convertPointToView(removedView->center(), view().get());
        // Placed below the scroll view, so the remaining icons pass over it. Its centre is set
        // after the move because the converted point is in the root view's coordinates.
        view()->insertSubviewBelowSubview(removedView, scrollView_);
        removedView->setCenter(onScreen);
    }
    // Removing an item before the centred one shifts that one down: with 3 centred and 1 removed
    // it becomes 2. If the centred item itself goes, the next one takes its index, or the new last
    // one if there is no next.
    std::size_t newCentered = removed < centered ? centered - 1 : centered;
    if (!appList_.empty())
        newCentered = std::min(newCentered, appList_.size() - 1);
    else
        newCentered = 0;
    // Uses the index the strip will rest on, since the offset hasn't moved yet.
    const double spacing = _calculateDistanceBetweenCentersBasedOnCenteredIndex(newCentered);
    // Icons just beyond the right edge get their views before the animation, so they can slide in
    // as the gap closes.
    _updateVisibleIconViewsWithPadding(true);
    // Keeps the controller alive until the completion has returned the removed view.
    auto me = self();
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [&] {
            if (removedView) {
                removedView->setTransform(FNAffineTransform::scale(0.0001, 0.0001));
                removedView->setAlpha(0);
            }
            _layoutForDistance(spacing);
            distanceBetweenCenters_ = spacing;
            // Without updateScrollPosition, removing an item to the left moves the offset back by
            // one slot, which keeps the same item centred.
            if (updateScrollPosition)
                setOffsetToIndexAnimated(newCentered, false);
            else if (newCentered >= removed)
                setOffsetToIndexAnimated(centered > 0 ? centered - 1 : 0, false);
        },
        [me, removedView, completion](bool finished) {
            // Waits for the end of the animation, as the view is still on screen until then. It
            // has already left iconViews_, so a reload in between doesn't reach it.
            me->_cleanupIcon(removedView);
            if (completion)
                completion(finished);
        });
}

void HTAppSwitcherIconController::replaceItemAtIndexWithNewItemDurationCompletion(std::size_t index, const std::shared_ptr<HTDisplayItem>& item,
                                                                                  double duration, Completion completion)
{
    if (index >= appList_.size() || !item) {
        if (completion)
            completion(false);
        return;
    }
    // An equal item counts as done: the listed object and its view stay, and the completion gets
    // true.
    if (appList_[index]->isEqual(item.get())) {
        if (completion)
            completion(true);
        return;
    }
    const auto old = appList_[index];
    auto oldView = iconViewForDisplayItem(old);
    std::erase_if(iconViews_, [&](const auto& entry) { return entry.first == old; });
    // The new item must be in the list before the next call, which reads it by index. The slot's
    // centre is unchanged, so the two views fade across each other in one place with no new
    // layout.
    appList_[index] = item;
    _layoutIconViewInsertingIfNecessaryForDisplayItemAtIndex(index);
    auto newView = iconViewForDisplayItem(item);
    if (newView)
        newView->setAlpha(0);
    auto me = self();
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [&] {
            if (oldView)
                oldView->setAlpha(0);
            if (newView)
                newView->setAlpha(1);
        },
        [me, oldView, completion](bool finished) {
            me->_cleanupIcon(oldView);
            if (completion)
                completion(finished);
        });
}

// Scrolling

void HTAppSwitcherIconController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>&)
{
    // Respacing sets the offset and can lead back here. The nested call skips the respacing and
    // the report to the delegate but still adds icons that came into view.
    if (!preventScroll_) {
        preventScroll_ = true;
        const double normalized = _recalculateLayout(false);
        // Offsets the cards set do not echo back to them.
        if (dragMaster_)
            if (auto owner = delegate())
                owner->switcherIconScrollerContentOffsetChanged(*this, normalized);
        preventScroll_ = false;
    }
    _updateVisibleIconViewsWithPadding(false);
}

void HTAppSwitcherIconController::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&)
{
    // Stays set while the strip coasts after the finger lifts, so those offsets are reported too,
    // until the scroll ends or is cancelled.
    dragMaster_ = true;
}

void HTAppSwitcherIconController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                                           FNPoint velocity, FNPoint* targetContentOffset)
{
    if (!targetContentOffset)
        return;
    const double maximum = _maxXOffsetForDistance(distanceBetweenCenters_);
    // The delegate works on the 0 to 1 scale and may change the resting place. With a furthest
    // offset of 408 a target of 306 is passed as 0.75; if the delegate makes it 0.5, the strip
    // settles at 204.
    double normalized = maximum > 0 ? targetContentOffset->x / maximum : 0;
    if (auto owner = delegate()) {
        owner->switcherIconScrollerSettledIndexForNormalizedOffsetAndXVelocity(*this, &normalized, velocity.x);
        targetContentOffset->x = maximum * normalized;
    }
}

void HTAppSwitcherIconController::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    // A strip still coasting reports its end from scrollViewDidEndDecelerating instead, so one
    // drag isn't announced as finished twice.
    if (decelerate)
        return;
    dragMaster_ = false;
    if (auto owner = delegate())
        owner->switcherIconScrollerDidEndScrolling(*this);
}

void HTAppSwitcherIconController::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&)
{
    dragMaster_ = false;
    if (auto owner = delegate())
        owner->switcherIconScrollerDidEndScrolling(*this);
}

// The icon view map and the icon views

HTViewClass HTAppSwitcherIconController::iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>&, int)
{
    return HTViewClass::of<HTAppSwitcherIconView>();
}

// Uses the window's current orientation, not the one the strip was last laid out for.
int HTAppSwitcherIconController::viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>&)
{
    const int orientation = _windowInterfaceOrientation(this);
    return orientation == 3 || orientation == 4 ? 6 : 5;
}

unsigned HTAppSwitcherIconController::viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index)
{
    return 5;
}

std::shared_ptr<HTWindow> HTAppSwitcherIconController::windowForRecycledViewsInViewMap(HTReusableViewMap&)
{
    // The delegate is held weakly, so once it is gone the map gets no window.
    auto owner = delegate();
    return owner ? owner->switcherIconScrollerWindowForViewRecycling(*this) : nullptr;
}

void HTAppSwitcherIconController::iconTouchBegan(HTIconView& iconView)
{
    iconView.setHighlighted(true);
}

void HTAppSwitcherIconController::iconTapped(HTIconView& iconView)
{
    iconView.setHighlighted(false);
    auto icon = iconView.icon();
    const auto bundle = icon ? icon->applicationBundleID() : std::nullopt;
    // An icon without an application bundle loses its highlight and opens nothing.
    if (!bundle)
        return;
    auto owner = delegate();
    // An application listed twice opens through its first item that shows.
    for (const auto& item : appList_) {
        // The tapped view leads to a bundle identifier, not to a list entry, so the list is
        // searched by identifier and hidden entries are passed over.
        if (item->displayIdentifier() != *bundle || (owner && owner->switcherIconScrollerShouldHideIconForDisplayItem(*this, item)))
            continue;
        if (owner)
            owner->switcherIconScrollerActivate(*this, item);
        return;
    }
}
