// The root pages' shift for reachability: the pages slide down to the reachability offset, the
// dock and the wallpaper stay.
#include "homescreen/HTRootFolderView.h"

#include "core/HTShellCoreNeighbours.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWWindow.h"

#include <cmath>

namespace {

constexpr const char* kRootFolderShowingReachabilityReason = "HTRootFolderShowingReachabilityReason";

void rootReachabilityReposition(bool animated, const std::function<void()>& actions, const std::function<void()>& completion)
{
    if (!animated) {
        actions();
        if (completion)
            completion();
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings()->animationFactory(), actions,
        [completion](bool) {
            if (completion)
                completion();
        });
}

} // namespace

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
        HTNeighbourAnalyticsIncrementCounter("com.varnel.hearth.reachability.activated.sb.HTRootFolderView");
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
        rootReachabilityReposition(
            animated,
            [weak, offset] {
                if (auto view = weak.lock())
                    view->scrollView()->setTransform(FNAffineTransform::translation(0, offset));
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
    rootReachabilityReposition(
        animated,
        [weak] {
            if (auto view = weak.lock())
                view->scrollView()->setTransform(FNAffineTransform::identity());
        },
        [weak, completion] {
            HTSearchGesture::sharedInstance()->setDisabledForReason(false, std::string(kRootFolderShowingReachabilityReason));
            if (auto view = weak.lock())
                view->scrollView()->setScrollEnabled(true);
            if (completion)
                completion();
        });
}
