/*
 * Builds the view stack and the window the assistant is shown in, and settles their rotation. The
 * window creates its root view controller on the same screen; that controller lazily builds nested
 * clipping and content views at full-screen size. While a plug-in controller is set, it decides
 * about rotation; otherwise the home screen's setting does. A size change resizes the content and
 * the plug-in's view but leaves the clip alone.
 */
#include "assistant/HTAssistantWindow.h"

#include "core/Hearth.h"

#include "hearthui/HTUIPluginViewController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

namespace {

// Swaps only the size for landscape, so reference bounds of 320 × 568 become 568 × 320; the origin
// stays as it was.
FNRect HTAssistantRootFrameForOrientation(const std::shared_ptr<PWScreen>& screen, int orientation)
{
    FNRect frame = screen->_referenceBounds();
    if (PWInterfaceOrientationIsLandscape(orientation))
        std::swap(frame.size.width, frame.size.height);
    return frame;
}

bool HTAssistantHomeScreenRotates()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->homeScreenRotationStyle() != 0;
}

} // namespace

std::shared_ptr<PWScreen> HTAssistantRootViewController::screen() const
{
    return screen_ ? screen_ : PWScreen::mainScreen();
}

const std::shared_ptr<PWView>& HTAssistantRootViewController::clippingView()
{
    // Asking for the view runs loadView() on first use, which fills the member; without this the
    // caller could get null.
    view();
    return clippingView_;
}

const std::shared_ptr<PWView>& HTAssistantRootViewController::contentView()
{
    view();
    return contentView_;
}

int HTAssistantRootViewController::interfaceOrientation() const
{
    // loadView() itself calls this, so it must not ask for view() here: that would start loading
    // again.
    auto window = isViewLoaded() ? viewIfLoaded()->window() : nullptr;
    return window ? window->interfaceOrientation() : 1;
}

void HTAssistantRootViewController::loadView()
{
    const FNRect frame = HTAssistantRootFrameForOrientation(screen(), interfaceOrientation());
    auto root = std::make_shared<PWView>(frame);
    setView(root);
    clippingView_ = std::make_shared<PWView>(frame);
    clippingView_->setBackgroundColor(PWColor::clearColor());
    clippingView_->setClipsToBounds(true);
    root->addSubview(clippingView_);
    contentView_ = std::make_shared<PWView>(frame);
    contentView_->setBackgroundColor(PWColor::clearColor());
    clippingView_->addSubview(contentView_);
}

bool HTAssistantRootViewController::shouldAutorotate() const
{
    if (assistantController_)
        return assistantController_->shouldAutorotate();
    return HTAssistantHomeScreenRotates();
}

// Masks hold one bit per orientation: active orientation 3 gives 1 << 3 = 8. If 8 is among the
// allowed bits, only 8 is returned; if not, or with no preference (0), the whole allowed mask is.
PWInterfaceOrientationMask HTAssistantRootViewController::supportedInterfaceOrientations() const
{
    const bool onMainScreen = screen() == PWScreen::mainScreen();
    auto hearth = Hearth::sharedApplicationIfExists();
    // Stay in the orientation the user is in whenever the assistant allows it.
    const PWInterfaceOrientationMask preferred =
        onMainScreen && hearth ? PWInterfaceOrientationMask(1u << hearth->activeInterfaceOrientation()) : 0;
    PWInterfaceOrientationMask allowed = PWInterfaceOrientationMaskPortrait;
    if (assistantController_)
        allowed = assistantController_->supportedInterfaceOrientations();
    else if (onMainScreen && HTAssistantHomeScreenRotates())
        allowed = 30;
    return (preferred & allowed) ? preferred : allowed;
}

void HTAssistantRootViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // The clip keeps its frame; what it shows takes the new size.
    const FNRect frame{screen()->_referenceBounds().origin, size};
    contentView()->setFrame(frame);
    // A plug-in view not yet loaded is skipped, since view() would load it merely to size it.
    if (assistantController_ && assistantController_->isViewLoaded())
        assistantController_->view()->setFrame(frame);
}

HTAssistantWindow::HTAssistantWindow(std::shared_ptr<PWScreen> screen, std::string debugName, std::shared_ptr<SHScene> scene)
    : HTAssistantWindow(screen, HTWindow::defaultLayoutStrategy(), std::move(debugName), std::move(scene))
{
}

// The screen is copied, not moved, into the base call because the root controller's argument needs
// it too and argument evaluation order is unspecified.
HTAssistantWindow::HTAssistantWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
                                     std::string debugName, std::shared_ptr<SHScene> scene)
    : HTWindow(HTWindowClass::of<HTAssistantWindow>(), screen, std::move(layoutStrategy), std::move(debugName),
               std::make_shared<HTAssistantRootViewController>(screen), std::move(scene))
{
    setWindowLevel(PWHearthLockScreenWindowLevel + 6);
    // The root's layers are clear, so a non-opaque window lets what lies beneath show through.
    setOpaque(false);
}

// Null if the root controller is of another type.
std::shared_ptr<HTAssistantRootViewController> HTAssistantWindow::assistantRootViewController() const
{
    return std::dynamic_pointer_cast<HTAssistantRootViewController>(rootViewController());
}
