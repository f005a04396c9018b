/*
 * Draws page dots with legibility images and turns taps into a direction for the delegate. Setting
 * legibility settings picks the two image-set results, one for ordinary dots and one for the
 * search dot, and invalidates the indicators. Dot views are then created to suit the legibility
 * style, and images are rendered into the results the first time a dot needs them. With legibility
 * disabled, the indicator methods fall through to PWPageControl.
 */
#include "homescreen/lists/HTIconListPageControl.h"

#include "foundation/FNBundle.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetResult.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWLegibilityImageSet.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"
#include "toolkit/PWApplication.h"

namespace {

constexpr const char* kSearchPageIndicatorImageName = "HTSearchPageIndicator";

} // namespace

HTIconListPageControl::HTIconListPageControl(const FNRect& frame) : PWPageControl(frame) {}

double HTIconListPageControl::defaultHeight()
{
    // Zero means not measured yet, so _invalidateIndicators can force a new measurement by storing
    // 0.
    if (cachedDefaultHeight_ > 0)
        return cachedDefaultHeight_;
    cachedDefaultHeight_ = static_cast<float>(sizeThatFits({0, 0}).height);
    return cachedDefaultHeight_;
}

void HTIconListPageControl::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (!legibilityEnabled_)
        return;
    _setLegibilitySettings(settings);
    hasSetLegibility_ = true;
    // The cache shares its results only for the very settings object it holds, so it should be
    // given that object before this call. A cache set on the control later takes effect with the
    // next call here.
    if (imageSetCache_) {
        pageIndicatorImageSets_ = imageSetCache_->pageIndicatorImageSetForLegibilitySettings(settings);
        searchIndicatorImageSets_ = imageSetCache_->searchIndicatorImageSetForLegibilitySettings(settings);
    } else {
        pageIndicatorImageSets_ = HTIconPageIndicatorImageSetCache::_emptyPageIndicatorSet();
        searchIndicatorImageSets_ = HTIconPageIndicatorImageSetCache::_emptyPageIndicatorSet();
    }
    // Comes last, so that dots made from here on see the new settings, flag and image sets.
    _invalidateIndicators();
}

std::shared_ptr<PWView> HTIconListPageControl::_indicatorViewEnabledIndex(bool enabled, long index)
{
    if (!legibilityEnabled_)
        return PWPageControl::_indicatorViewEnabledIndex(enabled, index);
    // Plain empty dots until the first settings arrive.
    if (!hasSetLegibility_)
        return std::make_shared<PWView>();
    // The view type must match what _setIndicatorImageToEnabledIndex casts to: a legibility view
    // for style 1 and an image view otherwise. On a mismatch the cast gives null and the dot gets
    // no image.
    if (_legibilityStyle() == 1)
        return std::make_shared<_PWLegibilityView>(_legibilitySettings(), kIndicatorLegibilityStrength);
    return std::make_shared<PWImageView>();
}

void HTIconListPageControl::_setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled,
                                                             long index)
{
    if (!legibilityEnabled_) {
        PWPageControl::_setIndicatorImageToEnabledIndex(indicator, enabled, index);
        return;
    }
    // The placeholder dots made before the first settings take no image.
    if (!hasSetLegibility_ || !indicator)
        return;
    const bool searchDot = index == 0 && shouldShowSearchIndicator_;
    const auto& result = searchDot ? searchIndicatorImageSets_ : pageIndicatorImageSets_;
    if (!result)
        return;
    const auto& set = enabled ? result->enabledPageIndicatorSet() : result->pageIndicatorSet();
    const auto& settings = _legibilitySettings();
    // Rendered once per set. The set belongs to a result that may be shared through the cache, so
    // the image also serves other controls holding that result.
    if (!set->image()) {
        if (searchDot) {
            auto artwork = PWImage::imageNamedInBundle(kSearchPageIndicatorImageName, FNBundle::mainBundle());
            // The artwork is flattened to one colour, primary for the current dot and secondary
            // for the rest. If artwork or settings are missing, the set stays empty and the next
            // draw tries again.
            if (artwork && settings)
                set->setImage(artwork->_flatImageWithColor(enabled ? settings->primaryColor() : settings->secondaryColor()));
        } else {
            // An ordinary dot is drawn in a temporary view that is never shown and then captured
            // as an image.
            auto dot = std::make_shared<PWView>();
            _drawModernIndicatorInViewEnabled(dot, enabled);
            set->setImage(_createModernIndicatorImageFromView(dot));
        }
    }
    if (_legibilityStyle() == 1) {
        // The shadow is derived from the image, so it has to come after it, and only style 1 pays
        // for making it.
        if (!set->shadowImage() && set->image())
            set->setShadowImage(set->image()->_imageForLegibilitySettingsStrength(settings, kIndicatorLegibilityStrength));
        if (auto view = std::dynamic_pointer_cast<_PWLegibilityView>(indicator))
            view->setImageShadowImage(set->image(), set->shadowImage());
    } else if (auto view = std::dynamic_pointer_cast<PWImageView>(indicator)) {
        view->setImage(set->image());
    }
    indicator->sizeToFit();
}

// With legibility enabled, a dot that changes state simply swaps its image, without the transition
// of the base class.
void HTIconListPageControl::_transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled,
                                                               long index)
{
    if (legibilityEnabled_)
        _setIndicatorImageToEnabledIndex(indicator, enabled, index);
    else
        PWPageControl::_transitionIndicatorToEnabledIndex(indicator, enabled, index);
}

void HTIconListPageControl::_invalidateIndicators()
{
    // Cleared before the base call, so a height asked for during invalidation is measured afresh.
    cachedDefaultHeight_ = 0;
    PWPageControl::_invalidateIndicators();
}

void HTIconListPageControl::setFrame(const FNRect& frame)
{
    // Compared before the base call, while bounds still has the old size. A frame that keeps the
    // size, such as a plain move, thus still asks for layout.
    if (frame.size == bounds().size)
        setNeedsLayout();
    PWPageControl::setFrame(frame);
}

// Empty on purpose here and in touchesMoved: the base handling is replaced, and a tap is judged
// only when it ends.
void HTIconListPageControl::touchesBegan(const Touches&, const std::shared_ptr<PWEvent>&) {}

void HTIconListPageControl::touchesMoved(const Touches&, const std::shared_ptr<PWEvent>&) {}

// Reports a single touch that ends inside the bounds; the current page is not changed here. In a
// control 100 wide starting at 0, a touch at 70 gives 1 left to right and 0 right to left.
void HTIconListPageControl::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>&)
{
    // The delegate is held weakly, so the lock keeps it alive for the length of the call.
    auto delegate = delegate_.lock();
    if (!delegate || touches.size() != 1)
        return;
    const FNPoint point = touches.front()->locationInView(this);
    const FNRect b = bounds();
    if (!b.containsPoint(point))
        return;
    const double middle = b.origin.x + b.size.width / 2;
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    // Both comparisons include the middle, so a touch exactly there means next in either layout
    // direction.
    const int direction = rightToLeft ? (point.x <= middle ? 1 : 0) : (point.x >= middle ? 1 : 0);
    delegate->pageControlDidRecieveTouchInDirection(std::static_pointer_cast<HTIconListPageControl>(shared_from_this()),
                                                    direction);
}
