#include "lockscreen/HTLockOverlayViewController.h"

#include "lockscreen/HTLockOverlayView.h"

std::shared_ptr<HTLockOverlayView> HTLockOverlayViewController::overlayView()
{
    return std::dynamic_pointer_cast<HTLockOverlayView>(view());
}
