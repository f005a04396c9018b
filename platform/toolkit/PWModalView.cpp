#include "toolkit/PWModalView.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <utility>

namespace {

// A field of a view that stops showing (dismissed, or hidden under another) stops editing, and
// the keyboard it brought goes with it: nothing types into a view that is not shown.
void endEditingWithin(const PWView& view)
{
    auto field = PWTextField::_editingTextField();
    if (!field || !field->isDescendantOfView(&view))
        return;
    field->endEditingForced(true);
}

std::vector<std::shared_ptr<PWModalView>>& stack()
{
    static std::vector<std::shared_ptr<PWModalView>> views;
    return views;
}
// The views are let go of after the reset, so none is torn down inside it; their windows go now,
// so that no window of an earlier test stays listed.
const FNProcessStateReset kResetStack([] {
    for (const auto& view : stack())
        view->_releaseWindow();
    FNProcessState::retire(std::make_shared<std::vector<std::shared_ptr<PWModalView>>>(std::exchange(stack(), {})));
});

// The screen a popped-up view shows on: every one in the stack has been shown, in a window of
// its screen, and keeps that window until it is dismissed.
std::shared_ptr<PWScreen> popUpScreen(const PWModalView& view)
{
    auto window = view.window();
    return window ? window->screen() : nullptr;
}

} // namespace

PWModalView::PWModalView() = default;
PWModalView::~PWModalView() = default;

std::shared_ptr<PWModalView> PWModalView::topMostAlert()
{
    return stack().empty() ? nullptr : stack().back();
}

std::shared_ptr<PWModalView> PWModalView::visibleAlert()
{
    const auto& views = stack();
    for (auto view = views.rbegin(); view != views.rend(); ++view)
        if ((*view)->isVisible())
            return *view;
    return nullptr;
}

std::vector<std::shared_ptr<PWModalView>> PWModalView::allAlerts()
{
    return stack();
}

bool PWModalView::isPoppedUp() const
{
    return std::any_of(stack().begin(), stack().end(), [this](const auto& view) { return view.get() == this; });
}

void PWModalView::noteStackChanged()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(PWModalViewStackDidChangeNotification);
}

void PWModalView::popupAlertAnimated(bool animated)
{
    auto self = std::static_pointer_cast<PWModalView>(shared_from_this());
    auto& views = stack();
    views.erase(std::remove(views.begin(), views.end(), self), views.end());
    views.push_back(self);
    show(animated);
    // Each screen shows its own top-most pop-up: a sheet on another screen stays in view.
    for (const auto& view : views)
        if (view != self && popUpScreen(*view) == popUpScreen(*self))
            view->hide();
    FNNotificationCenter::defaultCenter()->postNotificationName(_PWAlertWillAppearNotification, self);
    noteStackChanged();
}

void PWModalView::showInContainerView(const std::shared_ptr<PWView>& container)
{
    FN_PARAMETER_ASSERT(container != nullptr);
    FN_ASSERT(!isPoppedUp(), "%@ is popped up in a window of its own", this);
    container_ = container;
    const FNRect bounds = container->bounds();
    const FNSize size = panelSizeForScreenSize(bounds.size);
    setFrame(FNRect::make(bounds.origin.x + (bounds.size.width - size.width) / 2,
                          bounds.origin.y + (bounds.size.height - size.height) / 2, size.width, size.height));
    if (superview() != container)
        container->addSubview(std::static_pointer_cast<PWView>(shared_from_this()));
    visible_ = true;
    willShow();
}

bool PWModalView::isShownInContainer() const
{
    auto container = container_.lock();
    return container && superview() == container;
}

void PWModalView::dismissAnimated(bool)
{
    if (isShownInContainer()) {
        endEditingWithin(*this);
        removeFromSuperview();
        container_.reset();
        visible_ = false;
        return;
    }
    if (!isPoppedUp())
        return;
    auto self = std::static_pointer_cast<PWModalView>(shared_from_this());
    auto& views = stack();
    const bool wasVisible = visible_;
    const auto screen = popUpScreen(*self);
    views.erase(std::remove(views.begin(), views.end(), self), views.end());
    _releaseWindow();
    // The one beneath it on its screen shows again.
    if (wasVisible)
        for (auto view = views.rbegin(); view != views.rend(); ++view)
            if (popUpScreen(**view) == screen) {
                (*view)->show(false);
                break;
            }
    FNNotificationCenter::defaultCenter()->postNotificationName(_PWAlertDidDisappearNotification, self);
    noteStackChanged();
}

void PWModalView::show(bool animated)
{
    auto screen = screen_ ? screen_ : PWScreen::mainScreen();
    if (!window_) {
        window_ = std::make_shared<PWWindow>(screen);
        window_->setWindowLevel(PWWindowLevelAlert);
        window_->setFrame(screen->bounds());
        window_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.4));
    }
    _layOutInWindow();
    if (superview() != window_)
        window_->addSubview(std::static_pointer_cast<PWView>(shared_from_this()));
    willShow();
    visible_ = true;
    window_->setAlpha(1);
    window_->makeKeyAndVisible();
    if (!animated) {
        animating_ = false;
        didShow();
        return;
    }
    animating_ = true;
    setAlpha(0);
    std::weak_ptr<PWModalView> weak = std::static_pointer_cast<PWModalView>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        kPopupDuration, [this] { setAlpha(1); },
        [weak](bool) {
            auto view = weak.lock();
            if (!view)
                return;
            view->animating_ = false;
            if (view->visible_)
                view->didShow();
        });
}

void PWModalView::_layOutInWindow()
{
    // Another screen does not turn with the application's interface.
    auto application = PWApplication::sharedApplication();
    const int orientation = application && !screen_ ? application->statusBarOrientation() : 1;
    const FNRect screen = (screen_ ? screen_ : PWScreen::mainScreen())->bounds();
    PWWindowLayOutViewForInterfaceOrientation(*this, panelSizeForScreenSize(PWWindowSizeForInterfaceOrientation(screen.size, orientation)),
                                              {screen.midX(), screen.midY()}, orientation);
}

void PWModalView::_layOutPoppedUpViewsForInterfaceOrientation()
{
    for (const auto& view : stack())
        if (view->window_)
            view->_layOutInWindow();
}

void PWModalView::hide()
{
    // A pop-up hidden while it animates still finishes its animation.
    endEditingWithin(*this);
    visible_ = false;
    if (window_)
        window_->setHidden(true);
}

void PWModalView::_releaseWindow()
{
    hide();
    // The window holds the view as its subview; letting go of both ends the cycle.
    if (superview() == window_)
        removeFromSuperview();
    window_ = nullptr;
}
