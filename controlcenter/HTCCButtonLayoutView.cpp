#include "controlcenter/HTCCButtonLayoutView.h"

#include "controlcenter/HTCCPagingButtonScrollView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Leftover {
    int pixels;
    bool single;
    bool odd;
};

// The plan for the leftover pixels: one alone goes to the middle gap, more go to every other gap.
Leftover leftoverPlan(int buttonsPerPage, int pixels)
{
    Leftover plan{pixels, pixels == 1, false};
    if (plan.single)
        plan.pixels = 0;
    const int gaps = buttonsPerPage - 1;
    if (gaps % 2 == 1)
        plan.odd = 2 * plan.pixels < gaps;
    return plan;
}

// Whether the gap before button i takes a pixel; uses one of the plan's pixels when it does.
bool takesLeftoverPixel(Leftover& plan, int i, int buttonsPerPage)
{
    if (plan.pixels >= 1 && (i + (plan.odd ? 1 : 0)) % 2 == 1) {
        --plan.pixels;
        return true;
    }
    return plan.pixels < 1 && plan.single && 2 * i == buttonsPerPage;
}

FNRect rectCenteredAboutPoint(FNSize size, FNPoint centre, double scale)
{
    return FNRect::make(HTFloatRoundForScale(centre.x - size.width / 2, scale),
                        HTFloatRoundForScale(centre.y - size.height / 2, scale), size.width, size.height);
}

} // namespace

HTCCButtonLayoutView::HTCCButtonLayoutView(const FNRect& frame) : HTControlCenterSectionView(frame) {}

std::shared_ptr<HTCCButtonLayoutView> HTCCButtonLayoutView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTCCButtonLayoutView>(frame);
    view->scrollView_ = std::make_shared<HTCCPagingButtonScrollView>(view->bounds());
    view->scrollView_->setPagingEnabled(true);
    view->scrollView_->setShowsHorizontalScrollIndicator(false);
    view->scrollView_->setShowsVerticalScrollIndicator(false);
    view->addSubview(view->scrollView_);
    return view;
}

void HTCCButtonLayoutView::addButton(const std::shared_ptr<PWView>& button)
{
    if (!button || !std::dynamic_pointer_cast<HTCCLayoutButton>(button) ||
        std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end())
        return;
    buttons_.push_back(button);
    scrollView_->addSubview(button);
    _resortButtons();
    setNeedsLayout();
}

void HTCCButtonLayoutView::removeButton(const std::shared_ptr<PWView>& button)
{
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    if (found == buttons_.end())
        return;
    buttons_.erase(found);
    button->removeFromSuperview();
    setNeedsLayout();
}

void HTCCButtonLayoutView::_resortButtons()
{
    const auto key = [](const std::shared_ptr<PWView>& view) {
        auto button = std::dynamic_pointer_cast<HTCCLayoutButton>(view);
        return button && button->sortKey() ? *button->sortKey() : 0.0;
    };
    std::stable_sort(buttons_.begin(), buttons_.end(),
                     [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    setNeedsLayout();
}

bool HTCCButtonLayoutView::_shouldReverseLayoutDirection() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

std::vector<int> HTCCButtonLayoutView::_gapsReceivingLeftoverPixels(int buttonsPerPage, int leftoverPixels)
{
    std::vector<int> gaps;
    Leftover plan = leftoverPlan(buttonsPerPage, leftoverPixels);
    for (int i = 1; i < buttonsPerPage; ++i)
        if (takesLeftoverPixel(plan, i, buttonsPerPage))
            gaps.push_back(i);
    return gaps;
}

void HTCCButtonLayoutView::layoutSubviews()
{
    const FNRect b = bounds();
    const FNEdgeInsets& in = contentEdgeInsets_;
    const FNRect c = FNRect::make(b.origin.x + in.left, b.origin.y + in.top, b.size.width - in.left - in.right,
                                  b.size.height - in.top - in.bottom);
    const int n = static_cast<int>(buttons_.size());
    if (n == 0 || c.size.width <= 0 || c.size.height <= 0)
        return;
    const bool tablet = HTDeviceIsTablet();
    const bool horizontal = tablet || c.size.width > c.size.height;
    const double scale = HTControlCenterMainScreenScale();
    const double e = edgePadding();
    const double p = std::fabs(interButtonPadding()) < std::numeric_limits<float>::epsilon() ? e : interButtonPadding();
    const int k = std::max(1, std::min(maxButtons_, n));
    const int pages = (n + k - 1) / k;

    if (pages >= 2 && HTPlatformController::sharedInstance()->isInternalInstall()) {
        scrollView_->setScrollEnabled(true);
        scrollView_->setDelaysContentTouches(true);
        scrollView_->setCanCancelContentTouches(true);
    } else {
        scrollView_->setScrollEnabled(false);
    }
    const double x = p < e ? e - p : 0;
    scrollView_->setFrame(horizontal ? FNRect::make(b.origin.x + x, b.origin.y, b.size.width - 2 * x, b.size.height)
                                     : FNRect::make(b.origin.x, b.origin.y + x, b.size.width, b.size.height - 2 * x));
    const FNRect scrollBounds = scrollView_->bounds();
    const double l = horizontal ? scrollBounds.size.width : scrollBounds.size.height;
    const double a = e - x;
    scrollView_->setContentSize(horizontal ? FNSize{l * pages - a, c.size.height} : FNSize{c.size.width, l * pages - a});
    const double usable = l - 2 * a;

    if (static_cast<unsigned>(k) <= buttonStretchThreshold_) {
        const double along = HTFloatFloorForScale((usable - p * (k - 1)) / k, scale);
        for (const auto& button : buttons_) {
            FNRect frame = button->bounds();
            (horizontal ? frame.size.width : frame.size.height) = along;
            button->setBounds(FNRect::make(0, 0, frame.size.width, frame.size.height));
        }
    } else if (buttonShrinkThreshold_ > 0 && static_cast<unsigned>(k) > buttonShrinkThreshold_) {
        const auto hearth = Hearth::sharedApplicationIfExists();
        const int orientation = hearth ? hearth->activeInterfaceOrientation() : 1;
        const bool landscape = orientation != 1 && orientation != 2;
        const bool small = !(tablet && PWScreen::mainScreen()->_referenceBounds().size.height > 1024 && landscape);
        for (const auto& button : buttons_) {
            std::dynamic_pointer_cast<HTCCLayoutButton>(button)->setUseSmallButton(small);
            button->sizeToFit();
        }
    }

    double gap = 0;
    Leftover plan{0, false, false};
    if (k > 1) {
        const FNSize first = buttons_.front()->bounds().size;
        const double free = usable - k * (horizontal ? first.width : first.height);
        gap = HTFloatFloorForScale(free / (k - 1), scale);
        const double leftover = free - gap * (k - 1);
        plan = leftoverPlan(k, static_cast<int>(leftover * scale));
    }

    const bool reverse = _shouldReverseLayoutDirection();
    scrollView_->setContentOffset(horizontal && reverse ? FNPoint{(pages - 1) * (l - a), 0} : FNPoint{0, 0});
    FNPoint q{0, 0};
    if (horizontal) {
        q.y = HTFloatFloorForScale(c.midY(), scale);
        if (reverse)
            q.x = pages * l - (pages - 1) * a;
    } else {
        q.x = HTFloatFloorForScale(c.midX(), scale);
    }
    for (int i = 0; i < n; ++i) {
        const auto& button = buttons_[i];
        const FNSize size = button->frame().size;
        double step;
        if (i == 0) {
            step = e - x - (horizontal ? size.width : size.height) / 2;
        } else {
            step = gap;
            // Positions go on across pages at the same spacing; the plan is a page's.
            if (takesLeftoverPixel(plan, i, k))
                step += 1 / (scale > 0 ? scale : 1);
        }
        if (horizontal)
            q.x += reverse ? -(step + size.width) : step + size.width;
        else
            q.y += step + size.height;
        button->setFrame(rectCenteredAboutPoint(button->bounds().size, q, scale));
        q = {button->frame().midX(), button->frame().midY()};
    }
    HTControlCenterSectionView::layoutSubviews();
}
