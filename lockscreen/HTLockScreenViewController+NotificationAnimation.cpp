#include "compositing/LYLayer.h"
#include "compositing/LYLayerGeometry.h"
#include "gestures/HTChevronView.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTLockScreenBatteryChargingViewController.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWWindow.h"

#include <vector>

namespace {

// How far past the list's last row the date and its neighbours are clipped as the list leaves.
constexpr double kNotificationListTranslationPadding = 77;

void moveUpBy(const std::shared_ptr<PWView>& view, double distance)
{
    FNRect frame = view->frame();
    frame.origin.y -= distance;
    view->setFrame(frame);
}

} // namespace

std::shared_ptr<HTLockScreenNotificationListView> HTLockScreenViewController::_notificationListView() const
{
    if (!notificationListController_ || !notificationListController_->isViewLoaded())
        return nullptr;
    return std::dynamic_pointer_cast<HTLockScreenNotificationListView>(notificationListController_->view());
}

void HTLockScreenViewController::_translateNotificationListView()
{
    auto list = _notificationListView();
    const FNRect visible = list ? list->visibleRegionUsingPresentationLayer(false) : FNRect::make(0, 0, 0, 0);
    const FNRect inWindow = list ? list->convertRectToView(visible, nullptr) : visible;
    const double shift = inWindow.maxY() + kNotificationListTranslationPadding;
    // What stands below the list is clipped at the list's top as it goes, so it is never seen
    // sliding over them.
    std::vector<std::shared_ptr<PWView>> wrapped;
    auto lockView = lockScreenView();
    if (dateViewController_ && dateViewController_->isViewLoaded())
        wrapped.push_back(dateViewController_->view());
    if (chargingViewController_ && chargingViewController_->isViewLoaded())
        wrapped.push_back(chargingViewController_->view());
    if (lockView && isShowingMediaControls())
        wrapped.push_back(lockView->mediaControlsView());
    std::vector<std::shared_ptr<PWView>> containers;
    for (const auto& view : wrapped) {
        auto parent = view ? view->superview() : nullptr;
        if (!parent)
            continue;
        const FNRect region = list ? parent->convertRectFromView(visible, list.get()) : visible;
        auto container = std::make_shared<PWView>(FNRect::make(0, region.minY() - shift, parent->bounds().size.width, shift));
        // Clips; the toolkit never resizes subviews with their parent.
        container->setClipsToBounds(true);
        parent->addSubview(container);
        PWView::performWithoutAnimation([&] {
            const FNRect frame = parent->convertRectToView(view->frame(), container.get());
            container->addSubview(view);
            view->setFrame(frame);
        });
        containers.push_back(container);
    }
    if (list)
        moveUpBy(list, shift);
    for (const auto& container : containers)
        moveUpBy(container, shift);
}

void HTLockScreenViewController::_translateTopGrabber()
{
    if (auto view = lockScreenView(); view && view->topGrabberView())
        moveUpBy(view->topGrabberView(), kNotificationListTranslationPadding);
}

void HTLockScreenViewController::_setStationaryContentAlpha(double alpha)
{
    if (auto own = view())
        own->setAlpha(alpha);
}

bool HTLockScreenViewController::_didNotificationsPassTopGrabber() const
{
    auto list = _notificationListView();
    auto view = lockScreenView();
    auto grabber = view ? view->topGrabberView() : nullptr;
    FNRect visible = FNRect::make(0, 0, 0, 0);
    if (list) {
        // Where the sliding list is on screen now (whatever moves it), not where it will rest.
        auto window = list->window();
        visible = LYLayerConvertRectToLayer(*list->layer(), list->visibleRegionUsingPresentationLayer(true),
                                            window ? window->layer().get() : nullptr, true);
    }
    FNRect grabberFrame = FNRect::make(0, 0, 0, 0);
    if (grabber) {
        auto parent = grabber->superview();
        grabberFrame = parent ? parent->convertRectToView(grabber->frame(), nullptr) : grabber->frame();
    }
    return visible.maxY() < grabberFrame.minY();
}

bool HTLockScreenViewController::_isAnimatingNotificationListView() const
{
    auto list = _notificationListView();
    return list && !list->layer()->animationKeys().empty();
}
