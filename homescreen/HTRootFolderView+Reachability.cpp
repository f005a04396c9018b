// The root pages' shift for reachability: the pages slide down to the reachability offset, the
// dock and the wallpaper stay.
#include "homescreen/HTRootFolderView.h"

#include "aggregation/AGClient.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWWindow.h"

#include <cmath>

namespace {

constexpr const char* kRootFolderShowingReachabilityReason = "HTRootFolderShowingReachabilityReason";

// The current page's wallpaper-relative frame follows the shifted pages, so its icons' blurred
// backgrounds match the wallpaper under their new place.
void rootReachabilityUpdateWallpaperFrame(const std::shared_ptr<HTRootFolderView>& view)
{
    if (auto list = view->currentIconListView())
        list->setWallpaperRelativeFrame(view->convertRectFromView(list->frame(), view->scrollView().get()));
}

} // namespace

void HTRootFolderView::handleCancelReachabilityGesture()
{
    // While search is pulled down the band belongs to search.
    if (HTSearchGesture::sharedInstance()->isActivated())
        return;
    HTFolderView::handleCancelReachabilityGesture();
}

void HTRootFolderView::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                     const std::function<void()>& completion)
{
    const auto gesture = HTSearchGesture::sharedInstance();
    const auto scroll = scrollView();
    const std::weak_ptr<HTRootFolderView> weak = std::static_pointer_cast<HTRootFolderView>(shared_from_this());
    if (activated) {
        if (gesture->isActivated() || layingOutForReachability_) {
            if (completion)
                completion();
            return;
        }
        gesture->setDisabledForReason(true, std::string(kRootFolderShowingReachabilityReason));
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTRootFolderView", 1);
        layingOutForReachability_ = true;
        scroll->setScrollEnabled(false);
        const auto window = this->window();
        const double factor = HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings()->yOffsetFactor();
        const double windowHeight = window ? window->bounds().size.height : bounds().size.height;
        const auto superview = scroll->superview();
        const FNPoint point = superview ? superview->convertPointFromView({0, windowHeight * factor}, nullptr)
                                        : FNPoint{0, windowHeight * factor};
        reachabilityYOffset_ = std::ceil(point.y - scroll->frame().origin.y);
        const double offset = reachabilityYOffset_;
        repositionForReachabilityActivatedAnimatedActionsCompletion(
            true, animated,
            [weak, offset] {
                if (auto view = weak.lock()) {
                    view->scrollView()->setTransform(FNAffineTransform::translation(0, offset));
                    rootReachabilityUpdateWallpaperFrame(view);
                }
            },
            [weak, completion] {
                if (auto view = weak.lock())
                    view->scrollView()->setScrollEnabled(true);
                if (completion)
                    completion();
            });
        return;
    }
    if (!layingOutForReachability_) {
        if (completion)
            completion();
        return;
    }
    layingOutForReachability_ = false;
    scroll->setScrollEnabled(false);
    repositionForReachabilityActivatedAnimatedActionsCompletion(
        false, animated,
        [weak] {
            if (auto view = weak.lock()) {
                view->scrollView()->setTransform(FNAffineTransform::identity());
                rootReachabilityUpdateWallpaperFrame(view);
            }
        },
        [weak, completion] {
            HTSearchGesture::sharedInstance()->setDisabledForReason(false, std::string(kRootFolderShowingReachabilityReason));
            if (auto view = weak.lock())
                view->scrollView()->setScrollEnabled(true);
            if (completion)
                completion();
        });
}
