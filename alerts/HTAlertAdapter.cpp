/*
 * Shows an arbitrary view controller as a full-screen alert by making it a child of the alert. The
 * adapter and its display view accept only each other's type, which is checked when either side is
 * linked. Content-frame changes travel from the display view to the adapter and on to the hosted
 * controller, if that controller takes them.
 */
#include "alerts/HTAlertAdapter.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

HTAlertAdapter::HTAlertAdapter(std::shared_ptr<PWViewController> viewController)
    : viewController_(std::move(viewController))
{
    // The member is tested because the parameter has been moved from. Other methods use
    // viewController_ without a check and rely on this one.
    if (!viewController_)
        FNRaiseInternalInconsistency("cannot make an adapter without a viewController");
}

std::shared_ptr<HTAlertView> HTAlertAdapter::alertDisplayViewWithSize(FNSize size)
{
    return std::make_shared<HTAlertViewAdapter>(FNRect::make(0, 0, size.width, size.height));
}

void HTAlertAdapter::setDisplay(const std::shared_ptr<HTAlertView>& display)
{
    // Null passes, since clearDisplay uses it to take the display away.
    if (display && !std::dynamic_pointer_cast<HTAlertViewAdapter>(display))
        FNRaiseInternalInconsistency("display must be an alertViewAdapter");
    HTAlert::setDisplay(display);
}

void HTAlertAdapter::loadView()
{
    // The base call comes first because it installs the view, either the display or a plain one,
    // that the lines below fill.
    HTAlert::loadView();
    auto installed = viewIfLoaded();
    installed->setBackgroundColor(PWColor::clearColor());
    auto hosted = viewController_->view();
    if (viewController_->parentViewController().get() == this)
        return;
    // Containment has a fixed order: the child is added, then its view, and only then is it told
    // that the move is complete.
    addChildViewController(viewController_);
    hosted->setFrame(installed->bounds());
    installed->addSubview(hosted);
    viewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void HTAlertAdapter::alertWindowResizedFromContentFrameToContentFrame(const std::shared_ptr<PWWindow>& window,
                                                                      const FNRect& from, const FNRect& to)
{
    // A hosted controller that does not implement the interface is simply not told.
    if (auto content = std::dynamic_pointer_cast<HTAlertAdapterHostedContent>(viewController_))
        content->windowWillAnimateFromContentFrameToContentFrame(window, from, to);
}

void HTAlertViewAdapter::setAlert(const std::shared_ptr<HTAlert>& alert)
{
    // Null has to pass, because HTAlert unlinks a display by setting its alert to null.
    if (alert && !std::dynamic_pointer_cast<HTAlertAdapter>(alert))
        FNRaiseInternalInconsistency("alert must be an alertAdapter");
    HTAlertView::setAlert(alert);
}

void HTAlertViewAdapter::alertWindowViewControllerResizedFromContentFrameToContentFrame(const FNRect& from,
                                                                                        const FNRect& to)
{
    // With no alert linked the cast gives null and the change is dropped.
    if (auto adapter = std::dynamic_pointer_cast<HTAlertAdapter>(alert()))
        adapter->alertWindowResizedFromContentFrameToContentFrame(window(), from, to);
}
