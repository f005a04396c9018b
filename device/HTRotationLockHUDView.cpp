#include "device/HTRotationLockHUDView.h"

#include "core/HTHUDController.h"
#include "lockscreen/HTLockScreenManager.h"

std::shared_ptr<HTRotationLockHUDView> HTRotationLockHUDView::rotationLockHUDView()
{
    auto view = make<HTRotationLockHUDView>();
    view->_updateImage();
    return view;
}

void HTRotationLockHUDView::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    _updateImage();
}

void HTRotationLockHUDController::activateWithLocked(bool locked)
{
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    if (lock && lock->isUILocked())
        lock->unlockUIFromSourceWithOptions(7, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    auto hud = HTHUDController::sharedHUDController();
    auto view = hud->visibleHUDViewOfKind<HTRotationLockHUDView>();
    if (!view)
        view = HTRotationLockHUDView::rotationLockHUDView();
    view->setLocked(locked);
    hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
}
