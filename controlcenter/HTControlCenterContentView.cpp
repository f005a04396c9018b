/*
 * Arranges a grabber and up to five sections, and decides which section views are in the tree.
 * _allSections gives the one order that the height sum, the phone layout and the event fan-out
 * follow. updateEnabledSections adds or removes each section's controller for the window's
 * orientation, and updateSectionVisibilityAnimated can wrap that in a fade. layoutSubviews then
 * picks a layout by device: a column for phones, whose first and last sections move to the sides
 * in landscape, or three columns for tablets.
 */
#include "controlcenter/HTControlCenterContentView.h"

#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "controlcenter/HTControlCenterSectionView.h"
#include "controlcenter/HTControlCenterSectionViewController.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle around both: frames at y 0, height 50, and y 50, height 30, give one at y
// 0, height 80.
FNRect contentViewUnion(const FNRect& a, const FNRect& b)
{
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    return FNRect::make(minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY);
}

// Limits a section that reports an unbounded size to the room there is.
FNSize contentViewClampedSize(FNSize size, double width, double height)
{
    return {std::min(size.width, width), std::min(size.height, height)};
}

struct HTContentViewPaddings {
    double settings;
    double quickLaunch;
    double interButton; // 0: left as the layout view has it
    double brightness;
};

// The comparisons are strict: a phone 667 high fails the first and gets 26, and one 568 high fails
// both and gets 16 with the button spacing left alone.
HTContentViewPaddings contentViewPhonePaddings()
{
    const double height = HTControlCenterMainScreenHeight();
    if (!HTControlCenterIsTablet() && height > 667)
        return {35, 35, 16, 35};
    if (!HTControlCenterIsTablet() && height > 568)
        return {26, 26, 16, 26};
    return {16, 16, 0, 16};
}

} // namespace

HTControlCenterContentView::HTControlCenterContentView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    // The grabber is only made here and joins the tree at the first layout, as no shared pointer
    // owns this view yet during construction.
    grabberView_ = HTControlCenterGrabberView::make(FNRect{});
}

double HTControlCenterContentView::defaultBreadthForOrientation(int)
{
    return HTFloatRoundForScale(1.0, HTControlCenterMainScreenScale());
}

std::vector<HTControlCenterContentView::Section> HTControlCenterContentView::_allSections() const
{
    // Empty slots are skipped. The order matters beyond stacking: in landscape the phone layout
    // takes the first and last entries as its side sections.
    std::vector<Section> sections;
    for (const Section* slot :
         {&settingsSection_, &brightnessSection_, &mediaControlsSection_, &skycastSection_, &quickLaunchSection_})
        if (*slot)
            sections.push_back(*slot);
    return sections;
}

int HTControlCenterContentView::windowOrientation() const
{
    auto window = this->window();
    // Without a window, or with an orientation of 0, the answer is 1.
    return window && window->interfaceOrientation() ? window->interfaceOrientation() : 1;
}

// Tablets have a fixed height. On phones the grabber and the bounded section heights are added up;
// an unbounded section adds nothing here. Sections aren't filtered by whether they are enabled, so
// a disabled one counts with whatever height it reports.
double HTControlCenterContentView::contentHeightForOrientation(int orientation) const
{
    if (HTControlCenterIsTablet())
        return 184;
    double height = HTControlCenterGrabberView::defaultHeightForOrientation(orientation);
    for (const Section& section : _allSections()) {
        const double sectionHeight = section->contentSizeForOrientation(orientation).height;
        if (sectionHeight < HTControlCenterUnbounded)
            height += sectionHeight;
    }
    const double scale = HTControlCenterMainScreenScale();
    return scale > 1 ? HTFloatRoundForScale(height, scale) : height;
}

// Can be called repeatedly: the add and remove steps return early for a section that is already in
// the wanted state.
void HTControlCenterContentView::updateEnabledSections()
{
    const int orientation = windowOrientation();
    for (const Section& section : _allSections()) {
        if (section->enabledForOrientation(orientation))
            _addSectionController(section);
        else
            _removeSectionController(section);
    }
    setNeedsLayout();
}

void HTControlCenterContentView::_addSectionController(const Section& section)
{
    auto view = section->view();
    if (view->superview().get() == this)
        return;
    // The containment calls keep a fixed order: the parent takes the child controller before its
    // view goes in, the child is told of the move afterwards, and the appearance transition
    // encloses it all. With no view controller the view is still added.
    section->beginAppearanceTransition(true, false);
    if (auto parent = viewController())
        parent->addChildViewController(section);
    addSubview(view);
    section->didMoveToParentViewController(viewController());
    section->endAppearanceTransition();
}

void HTControlCenterContentView::_removeSectionController(const Section& section)
{
    auto view = section->view();
    if (view->superview().get() != this)
        return;
    // Mirrors the adding: the child hears of the move before its view leaves, and is detached from
    // its parent after.
    section->beginAppearanceTransition(false, false);
    section->willMoveToParentViewController(nullptr);
    view->removeFromSuperview();
    section->removeFromParentViewController();
    section->endAppearanceTransition();
}

void HTControlCenterContentView::updateSectionVisibilityAnimated(const Section& section, bool animated)
{
    if (!section)
        return;
    auto view = section->view();
    const bool enabled = section->enabledForOrientation(windowOrientation());
    // Being in the tree stands for being shown, so a section whose place already matches its
    // enabled state is left alone.
    const bool present = view->superview() != nullptr;
    if (enabled == present)
        return;
    if (!animated) {
        // This brings all sections up to date, not just the one passed in. The hidden flag is then
        // set as well, since an animated change may have left it the other way.
        updateEnabledSections();
        view->setHidden(!enabled);
        layoutIfNeeded();
        return;
    }
    // Hiding fades the section while the one above grows into its room.
    std::weak_ptr<HTControlCenterContentView> weakSelf =
        std::static_pointer_cast<HTControlCenterContentView>(shared_from_this());
    const unsigned options = PWViewAnimationOptionBeginFromCurrentState;
    // A section being shown must be in the tree before it can fade in; one being hidden stays
    // until the completion, so that there is something to fade out.
    if (enabled)
        updateEnabledSections();
    // Sets the starting point without animation: a section coming in starts hidden, one going out
    // starts visible. The animation block then flips the flag.
    PWView::performWithoutAnimation([&] { view->setHidden(enabled); });
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.4, 0, options,
        [&] {
            view->setHidden(!enabled);
            setNeedsLayout();
            layoutIfNeeded();
        },
        [weakSelf, view, enabled](bool) {
            // The content view may be gone by the time the animation ends, so it is held weakly;
            // the section's view is captured by value and stays alive until then.
            if (!enabled)
                if (auto self = weakSelf.lock())
                    self->updateEnabledSections();
            view->setHidden(!enabled);
        });
}

void HTControlCenterContentView::layoutSubviews()
{
    if (HTControlCenterIsTablet())
        _Slabra_layoutSubviewsInBoundsOrientation(bounds(), windowOrientation());
    else
        _Talyx_layoutSubviewsInBoundsOrientation(bounds(), windowOrientation());
    PWView::layoutSubviews();
}

// Centres the grabber at the top: one 40 wide in bounds of 320 sits at x 140. It is added only if
// this view isn't already its parent, so repeated layouts don't add it again.
void HTControlCenterContentView::_layoutGrabberInBounds(const FNRect& bounds)
{
    const FNSize size = grabberView_->sizeThatFits(bounds.size);
    const double scale = HTControlCenterMainScreenScale();
    grabberView_->setFrame(
        FNRect{{HTFloatRoundForScale(bounds.origin.x + (bounds.size.width - size.width) / 2, scale), bounds.origin.y}, size});
    if (grabberView_->superview().get() != this)
        addSubview(grabberView_);
}

void HTControlCenterContentView::_Talyx_layoutSubviewsInBoundsOrientation(const FNRect& bounds, int orientation)
{
    _layoutGrabberInBounds(bounds);
    std::vector<Section> column = _allSections();
    if (column.empty())
        return;
    const HTContentViewPaddings paddings = contentViewPhonePaddings();
    if (settingsSection_)
        settingsSection_->sectionView()->setEdgePadding(paddings.settings);
    if (quickLaunchSection_) {
        quickLaunchSection_->sectionView()->setEdgePadding(paddings.quickLaunch);
        if (paddings.interButton > 0)
            quickLaunchSection_->sectionView()->setInterButtonPadding(paddings.interButton);
    }
    if (brightnessSection_)
        brightnessSection_->sectionView()->setEdgePadding(paddings.brightness);

    const double grabberBottom = grabberView_->frame().maxY();
    // The area is what lies below the grabber, and the sections still in the column share it.
    FNRect area = FNRect::make(bounds.origin.x, grabberBottom, bounds.size.width, bounds.maxY() - grabberBottom);
    // In landscape the first and last sections stand at the sides from the very top of the bounds,
    // swapped for right-to-left, and the rest share the middle. With bounds 568 wide and sides of
    // 80 each, the middle starts at 80 and is 408 wide. Exactly two sections leave the column
    // empty, and the loops below do nothing.
    if (!HTControlCenterIsPortrait(orientation) && column.size() >= 2) {
        const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
        Section left = rightToLeft ? column.back() : column.front();
        Section right = rightToLeft ? column.front() : column.back();
        const FNSize leftSize = contentViewClampedSize(left->contentSizeForOrientation(orientation), bounds.size.width,
                                                       bounds.size.height);
        const FNSize rightSize = contentViewClampedSize(right->contentSizeForOrientation(orientation),
                                                        bounds.size.width, bounds.size.height);
        left->view()->setFrame(FNRect{bounds.origin, leftSize});
        right->view()->setFrame(FNRect{{bounds.maxX() - rightSize.width, bounds.origin.y}, rightSize});
        column = std::vector<Section>(column.begin() + 1, column.end() - 1);
        area = FNRect::make(bounds.origin.x + leftSize.width, grabberBottom,
                            bounds.size.width - leftSize.width - rightSize.width, bounds.maxY() - grabberBottom);
    }
    double y = area.origin.y;
    for (std::size_t index = 0; index < column.size(); ++index) {
        auto view = column[index]->view();
        FNSize size =
            contentViewClampedSize(column[index]->contentSizeForOrientation(orientation), area.size.width, area.size.height);
        // The last section takes all the height that is left: if the area ends at 400 and y is
        // 344, it gets 56. The lower limit of 0 covers sections above that have used up the room.
        if (index + 1 == column.size())
            size.height = std::max(0.0, area.maxY() - y);
        view->setFrame(FNRect{{area.origin.x, y}, size});
        if (index + 1 == column.size())
            view->layoutIfNeeded();
        y = view->frame().maxY();
    }
    // Runs after stacking, when all frames are known: the room of a disabled section is joined to
    // the frame of the one above it, so that one fills the gap.
    for (std::size_t index = 1; index < column.size(); ++index)
        if (!column[index]->enabledForOrientation(orientation))
            column[index - 1]->view()->setFrame(
                contentViewUnion(column[index - 1]->view()->frame(), column[index]->view()->frame()));
}

// The media section has one side column to itself, settings sit above skycast in the middle, and
// brightness sits above quick launch on the other side. Right-to-left swaps the side columns. Each
// section is placed from fixed measures, so an empty slot leaves its place blank and moves nothing
// else.
void HTControlCenterContentView::_Slabra_layoutSubviewsInBoundsOrientation(const FNRect& bounds, int orientation)
{
    _layoutGrabberInBounds(bounds);
    const double scale = HTControlCenterMainScreenScale();
    const bool large = HTControlCenterMainScreenHeight() > 1024;
    const bool portrait = HTControlCenterIsPortrait(orientation);
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const double g = grabberView_->frame().size.height;
    const double available = bounds.size.height - g;
    // In bounds 1024 wide, in landscape and not large, the sides take 335 each and the middle 354.
    // In portrait at 768 they take 225 each and leave 318.
    const double sideWidth = portrait ? (large ? 335 : 225) : (large ? 392 : 335);
    const double inset = portrait ? (large ? 37 : 11) : (large ? 0 : 37);
    const double bottomRoom = HTFloatFloorForScale(3.5, scale);
    const double middleX = bounds.origin.x + sideWidth;
    const double middleWidth = bounds.size.width - 2 * sideWidth;
    // The lower section of a column starts at g + half and is shorter by bottomRoom, which keeps a
    // narrow strip free at the bottom. With 164 available at scale 2, the upper one is 82 high and
    // the lower 78.5.
    const double half = HTFloatFloorForScale(available * 0.5, scale);
    const double leftX = bounds.origin.x + inset;
    // The inset is added on the left only, yet both side sections are sideWidth - inset wide, so
    // the free strip falls on the outer edge of each. At 1024 wide with an inset of 37 they span
    // 37 to 335 and 689 to 987.
    const double rightX = bounds.origin.x + bounds.size.width - sideWidth;

    if (mediaControlsSection_)
        mediaControlsSection_->view()->setFrame(
            FNRect::make(rightToLeft ? rightX : leftX, g, sideWidth - inset, available - bottomRoom));
    const double middlePadding = HTFloatFloorForScale(portrait ? 17.5 : 35.5, scale);
    if (settingsSection_) {
        settingsSection_->view()->setFrame(FNRect::make(middleX, g, middleWidth, half));
        settingsSection_->sectionView()->setEdgePadding(middlePadding);
        settingsSection_->sectionView()->setInterButtonPadding(12);
    }
    if (skycastSection_) {
        skycastSection_->view()->setFrame(FNRect::make(middleX, g + half, middleWidth, half - bottomRoom));
        skycastSection_->sectionView()->setEdgePadding(middlePadding);
    }
    const double sidePadding = large ? (portrait ? 39 : 61) : (portrait ? 21 : 39);
    // The opposite side from the media section, in either reading direction.
    const double sideX = rightToLeft ? leftX : rightX;
    if (brightnessSection_) {
        brightnessSection_->view()->setFrame(FNRect::make(sideX, g, sideWidth - inset, half));
        brightnessSection_->sectionView()->setEdgePadding(sidePadding);
    }
    if (quickLaunchSection_) {
        quickLaunchSection_->view()->setFrame(FNRect::make(sideX, g + half, sideWidth - inset, half - bottomRoom));
        quickLaunchSection_->sectionView()->setEdgePadding(sidePadding);
        quickLaunchSection_->sectionView()->setInterButtonPadding(12);
    }
}

// Calls the given observer method on the grabber first and then on each section in _allSections
// order, through virtual dispatch, so overrides run. Disabled sections are told too, even while
// their views are out of the tree.
void HTControlCenterContentView::forEachObserver(void (HTControlCenterObserver::*operation)())
{
    (grabberView_.get()->*operation)();
    for (const Section& section : _allSections())
        ((*section).*operation)();
}

void HTControlCenterContentView::controlCenterWillPresent()
{
    forEachObserver(&HTControlCenterObserver::controlCenterWillPresent);
}

void HTControlCenterContentView::controlCenterDidDismiss()
{
    forEachObserver(&HTControlCenterObserver::controlCenterDidDismiss);
}

void HTControlCenterContentView::controlCenterWillBeginTransition()
{
    forEachObserver(&HTControlCenterObserver::controlCenterWillBeginTransition);
}

void HTControlCenterContentView::controlCenterDidFinishTransition()
{
    forEachObserver(&HTControlCenterObserver::controlCenterDidFinishTransition);
}
