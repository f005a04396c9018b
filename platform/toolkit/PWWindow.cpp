#include "toolkit/PWWindow.h"

#include "toolkit/PWStatusBarWindow.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"

#include <atomic>
#include <algorithm>
#include <mutex>
#include <numbers>
#include <utility>

namespace {

// Every window under construction or alive; a window leaves in its destructor, before its
// weak self-reference goes, so a listing never sees a window half gone.
struct WindowRegistry {
    std::mutex mutex;
    std::vector<PWWindow*> windows;
    std::uint64_t nextStamp = 0;
    std::weak_ptr<PWWindow> keyWindow;
    std::vector<std::weak_ptr<PWWindow>> keyStack;
};

WindowRegistry& registry()
{
    // Never destroyed: windows kept by other statics may go after it at exit.
    static WindowRegistry* shared = new WindowRegistry;
    return *shared;
}

// A fresh process shows no window: what the reset let go of (kept alive, retired) leaves the screen.
const FNProcessStateReset kResetWindows(
    [] {
        for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true))
            window->setHidden(true);
        WindowRegistry& windows = registry();
        std::lock_guard lock(windows.mutex);
        windows.keyWindow.reset();
        windows.keyStack.clear();
    },
    FNProcessState::Order::Late);

std::uint64_t nextOrderStamp()
{
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    return ++windows.nextStamp;
}

// The map from the space of the orientation to the portrait one.
FNAffineTransform toPortrait(int orientation, FNSize size)
{
    switch (orientation) {
    case 2:
        return {-1, 0, 0, -1, size.width, size.height};
    case 3:
        return {0, 1, -1, 0, size.width, 0};
    case 4:
        return {0, -1, 1, 0, 0, size.height};
    default:
        return FNAffineTransform::identity();
    }
}

FNAffineTransform fromPortrait(int orientation, FNSize size)
{
    switch (orientation) {
    case 2:
        return toPortrait(2, size);
    case 3:
        return {0, -1, 1, 0, 0, size.width};
    case 4:
        return {0, 1, -1, 0, size.height, 0};
    default:
        return FNAffineTransform::identity();
    }
}

FNAffineTransform betweenOrientations(int from, int to, FNSize size)
{
    return toPortrait(from, size).concatenating(fromPortrait(to, size));
}

} // namespace

FNAffineTransform PWWindowTransformForInterfaceOrientation(int orientation)
{
    switch (orientation) {
    case 2:
        return FNAffineTransform::rotation(std::numbers::pi);
    case 3:
        return FNAffineTransform::rotation(std::numbers::pi / 2);
    case 4:
        return FNAffineTransform::rotation(-std::numbers::pi / 2);
    default:
        return FNAffineTransform::identity();
    }
}

void PWWindowLayOutViewForInterfaceOrientation(PWView& view, FNSize size, FNPoint center, int orientation)
{
    view.setTransform(FNAffineTransform::identity());
    view.setBounds(FNRect{view.bounds().origin, size});
    view.setCenter(center);
    view.setTransform(PWWindowTransformForInterfaceOrientation(orientation));
}

FNSize PWWindowSizeForInterfaceOrientation(FNSize referenceSize, int orientation)
{
    const bool landscape = orientation == 3 || orientation == 4;
    return landscape ? FNSize{referenceSize.height, referenceSize.width} : referenceSize;
}

FNPoint PWWindowConvertPointFromOrientationToOrientation(FNPoint point, int fromOrientation, int toOrientation,
                                                         FNSize referenceSize)
{
    return betweenOrientations(fromOrientation, toOrientation, referenceSize).apply(point);
}

FNRect PWWindowConvertRectFromOrientationToOrientation(const FNRect& rect, int fromOrientation, int toOrientation,
                                                       FNSize referenceSize)
{
    return betweenOrientations(fromOrientation, toOrientation, referenceSize).apply(rect);
}

PWWindow::PWWindow(std::shared_ptr<PWScreen> screen)
    : screen_(screen ? std::move(screen) : PWScreen::mainScreen())
{
    isWindow_ = true;
    PWView::setFrame(screen_->bounds());
    PWView::setHidden(true);
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    orderStamp_ = ++windows.nextStamp;
    windows.windows.push_back(this);
}

PWWindow::~PWWindow()
{
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    std::erase(windows.windows, this);
}

std::vector<std::shared_ptr<PWWindow>> PWWindow::allWindows()
{
    return allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, false);
}

std::vector<std::shared_ptr<PWWindow>>
PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(bool includeInternalWindows, bool onlyVisibleWindows)
{
    std::vector<std::shared_ptr<PWWindow>> result;
    {
        WindowRegistry& windows = registry();
        std::lock_guard lock(windows.mutex);
        for (PWWindow* window : windows.windows)
            if (auto owned = std::static_pointer_cast<PWWindow>(window->weak_from_this().lock()))
                result.push_back(std::move(owned));
    }
    std::erase_if(result, [&](const std::shared_ptr<PWWindow>& window) {
        return (!includeInternalWindows && window->_isInternalWindow()) || (onlyVisibleWindows && window->isHidden());
    });
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        if (a->windowLevel_ != b->windowLevel_)
            return a->windowLevel_ < b->windowLevel_;
        return a->orderStamp_ < b->orderStamp_;
    });
    return result;
}

std::shared_ptr<PWWindow> PWWindow::keyWindow()
{
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    return windows.keyWindow.lock();
}

void PWWindow::setScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (screen == screen_)
        return;
    screen_ = screen;
    FNValue userInfo = FNValue::dictionary();
    if (screen)
        userInfo.set(PWWindowNewScreenUserInfoKey, FNValue(screen));
    FNNotificationCenter::defaultCenter()->postNotificationName(PWWindowDidMoveToScreenNotification, shared_from_this(),
                                                                userInfo);
}

void PWWindow::setHidden(bool hidden)
{
    if (hidden == isHidden())
        return;
    PWView::setHidden(hidden);
    if (hidden)
        resignKeyWindow();
    else
        orderStamp_ = nextOrderStamp();
    if (!hidden && contextId_ == 0) {
        // Only unique ids matter, so the count runs on across shells.
        static std::atomic<std::uint32_t> lastContextId{0};
        contextId_ = ++lastContextId;
    }
    if (auto root = rootViewController_) {
        root->beginAppearanceTransition(!hidden, false);
        root->endAppearanceTransition();
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(
        hidden ? PWWindowDidBecomeHiddenNotification : PWWindowDidBecomeVisibleNotification, shared_from_this());
    _statusBarAppearanceMayHaveChanged();
}

void PWWindow::setRootViewController(const std::shared_ptr<PWViewController>& controller)
{
    if (controller == rootViewController_)
        return;
    auto old = std::exchange(rootViewController_, controller);
    if (old && old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this)
        old->viewIfLoaded()->removeFromSuperview();
    if (controller) {
        auto view = controller->view();
        insertSubviewAtIndex(view, 0);
        _turnRootView();
    }
    if (!isHidden())
        _statusBarAppearanceMayHaveChanged();
}

void PWWindow::_statusBarAppearanceMayHaveChanged()
{
    if (auto bar = PWStatusBarWindow::sharedStatusBarWindowIfExists())
        bar->_updateStatusBarForViewControllers();
}

void PWWindow::_turnRootView()
{
    auto view = rootViewController_ ? rootViewController_->viewIfLoaded() : nullptr;
    if (!view || view->superview().get() != this)
        return;
    const FNRect frame = bounds();
    PWWindowLayOutViewForInterfaceOrientation(*view, PWWindowSizeForInterfaceOrientation(frame.size, interfaceOrientation_),
                                              {frame.midX(), frame.midY()}, interfaceOrientation_);
}

void PWWindow::layoutSubviews()
{
    if (rootViewController_ && rootViewController_->isViewLoaded())
        rootViewController_->viewIfLoaded()->setFrame(bounds());
}

bool PWWindow::isKeyWindow() const
{
    return keyWindow().get() == this;
}

void PWWindow::makeKeyWindow()
{
    auto self = std::static_pointer_cast<PWWindow>(weak_from_this().lock());
    FN_ASSERT(self != nullptr, "a window must be owned by a shared pointer to become key");
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    windows.keyWindow = self;
}

void PWWindow::resignKeyWindow()
{
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    if (windows.keyWindow.lock().get() == this)
        windows.keyWindow.reset();
}

void PWWindow::_pushKeyWindow(const std::shared_ptr<PWWindow>& window)
{
    if (!window)
        return;
    {
        WindowRegistry& windows = registry();
        std::lock_guard lock(windows.mutex);
        if (auto previous = windows.keyWindow.lock(); previous && previous != window)
            windows.keyStack.push_back(previous);
    }
    window->makeKeyWindow();
}

void PWWindow::_popKeyWindow(const std::shared_ptr<PWWindow>& window)
{
    if (!window || !window->isKeyWindow())
        return;
    std::shared_ptr<PWWindow> below;
    {
        WindowRegistry& windows = registry();
        std::lock_guard lock(windows.mutex);
        while (!windows.keyStack.empty() && !below) {
            below = windows.keyStack.back().lock();
            windows.keyStack.pop_back();
        }
    }
    window->resignKeyWindow();
    if (below)
        below->makeKeyWindow();
}

void PWWindow::_removeWindowFromStack(const std::shared_ptr<PWWindow>& window)
{
    WindowRegistry& windows = registry();
    std::lock_guard lock(windows.mutex);
    std::erase_if(windows.keyStack, [&](const std::weak_ptr<PWWindow>& member) {
        auto living = member.lock();
        return !living || living == window;
    });
}

void PWWindow::makeKeyAndVisible()
{
    makeKeyWindow();
    if (isHidden())
        setHidden(false);
    else
        orderStamp_ = nextOrderStamp();
}

void PWWindow::setAutorotatesForceUpdateInterfaceOrientation(bool autorotates, bool)
{
    autorotates_ = autorotates;
}

void PWWindow::setRotatableViewOrientationUpdateStatusBarDurationForce(int orientation, bool, double duration,
                                                                       bool force)
{
    if (orientation == interfaceOrientation_ && !force)
        return;
    fromWindowOrientation_ = interfaceOrientation_;
    toWindowOrientation_ = orientation;
    FNSize size = screen_ ? screen_->bounds().size : bounds().size;
    const bool landscape = orientation == 3 || orientation == 4;
    if (landscape != (size.width > size.height))
        size = {size.height, size.width};
    auto coordinator = std::make_shared<PWViewControllerTransitionCoordinator>(duration > 0, duration);
    coordinator->_setContainerView(std::static_pointer_cast<PWView>(shared_from_this()));
    _setRotating(true);
    if (rootViewController_)
        rootViewController_->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    interfaceOrientation_ = orientation;
    _turnRootView();
    coordinator->_runAlongsideAnimations();
    coordinator->_completeTransition(true);
    _setRotating(false);
}

void PWWindow::updateInterfaceOrientationFromDeviceOrientation(bool animated)
{
    const int orientation = PWDevice::currentDevice()->orientation();
    if (orientation < 1 || orientation > 4 || !autorotates_)
        return;
    if (rootViewController_ && (!rootViewController_->shouldAutorotate() ||
                                !(rootViewController_->supportedInterfaceOrientations() & (1u << orientation))))
        return;
    setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, true, animated ? 0.4 : 0, false);
}

void PWWindow::handleStatusBarChangeFromHeightToHeight(double, double)
{
    setNeedsLayout();
}

std::string PWWindow::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(FNStringFromRect(frame()), "frame")
        .appendDouble(windowLevel_, "level")
        .appendBool(isHidden(), "hidden")
        .appendDouble(alpha(), "alpha")
        .appendBoolIfYes(isKeyWindow(), "key");
    return builder->build();
}

void PWWindow::_setRotating(bool rotating)
{
    if (rotating_ == rotating)
        return;
    rotating_ = rotating;
    if (!rotating)
        FNNotificationCenter::defaultCenter()->postNotificationName(PWWindowDidRotateNotification, shared_from_this());
}
