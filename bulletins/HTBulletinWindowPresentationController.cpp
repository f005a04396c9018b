#include "bulletins/HTBulletinWindowPresentationController.h"

#include "toolkit/PWView.h"

HTBulletinWindowPresentationController::HTBulletinWindowPresentationController(const std::shared_ptr<PWViewController>& presented,
                                                                               const std::shared_ptr<PWViewController>& presenting)
    : PWPresentationController(presented, presenting)
{
    _setContainerIgnoresDirectTouchEvents(true);
}

FNRect HTBulletinWindowPresentationController::_frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview)
{
    return superview ? superview->bounds() : FNRect{};
}
