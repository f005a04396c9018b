/*
 * Ties a display to its alert and passes dismissal to that alert, and layout and rotation news to
 * the application object when there is one.
 */
#include "alerts/HTAlertView.h"

#include "alerts/HTAlert.h"
#include "core/Hearth.h"

HTAlertView::HTAlertView(const FNRect& frame)
{
    setFrame(frame);
}

void HTAlertView::setAlert(const std::shared_ptr<HTAlert>& alert)
{
    alert_ = alert;
}

void HTAlertView::dismiss()
{
    // The alert may already be gone, and dismissing then does nothing.
    if (auto alert = alert_.lock())
        alert->alertViewIsReadyToDismiss(std::static_pointer_cast<HTAlertView>(shared_from_this()));
}

void HTAlertView::layoutForInterfaceOrientation(int)
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->updateMirroredDisplayOrientation();
}

void HTAlertView::willRotateToInterfaceOrientationDuration(int orientation, double duration)
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->noteAlertViewWillChangeInterfaceOrientationDuration(alert(), orientation, duration);
}
