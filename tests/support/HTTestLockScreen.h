#pragma once

#include "core/HTCommon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

#include <memory>

// The ordinary lock screen the manager shows (made when it is not yet), or nullptr where the
// lock screen in use is another one (the login window of a login session).
inline std::shared_ptr<HTLockScreenViewController> HTTestLockScreen(
    const std::shared_ptr<HTLockScreenManager>& manager = HTLockScreenManager::sharedInstance())
{
    return HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController());
}

// The same, without making it.
inline std::shared_ptr<HTLockScreenViewController> HTTestLockScreenIfExists(
    const std::shared_ptr<HTLockScreenManager>& manager = HTLockScreenManager::sharedInstance())
{
    return HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewControllerIfExists());
}
