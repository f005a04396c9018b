#include "lockscreen/HTLockScreenViewController.h"

#include <utility>

void HTLockScreenViewController::_didUnlockUI()
{
    auto context = std::exchange(customActionContext_, nullptr);
    passcodeLockVisible_ = false;
    inScreenOffMode_ = false;
    if (context && context->action())
        context->action()();
}
