#include "device/HTBrightnessHUDView.h"

#include "core/HTHUDController.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "graphicsevents/GRKeyEvent.h"
#include "keelson/KLSDisplayBrightness.h"

#include <algorithm>

std::shared_ptr<HTBrightnessHUDView> HTBrightnessHUDView::brightnessHUDView()
{
    auto view = make<HTBrightnessHUDView>();
    view->setImage(imageNamed("brightness"));
    view->setShowsProgress(true);
    return view;
}

std::shared_ptr<HTBrightnessController> HTBrightnessController::sharedBrightnessController()
{
    static FNProcessWide<HTBrightnessController> controller;
    return controller.get();
}

HTBrightnessController::~HTBrightnessController()
{
    _cancel(increaseTimer_);
    _cancel(decreaseTimer_);
}

void HTBrightnessController::handleBrightnessEvent(const GRKeyEvent& event)
{
    const bool up = event.usage == 0x6F || event.usage == 0x20;
    const bool down = event.usage == 0x70 || event.usage == 0x21;
    if (!up && !down)
        return;
    auto& transaction = up ? brightnessUpTransaction_ : brightnessDownTransaction_;
    debounce_ = true;
    if (event.keyboardDown) {
        _cancel(up ? decreaseTimer_ : increaseTimer_);
        if (!transaction)
            transaction = KLSDisplayBrightnessTransactionCreate();
        if (up)
            increaseBrightnessAndRepeat();
        else
            decreaseBrightnessAndRepeat();
    } else {
        _cancel(up ? increaseTimer_ : decreaseTimer_);
        transaction.reset();
    }
}

void HTBrightnessController::cancelBrightnessEvent()
{
    _cancel(increaseTimer_);
    _cancel(decreaseTimer_);
    debounce_ = true;
}

void HTBrightnessController::increaseBrightnessAndRepeat()
{
    _repeat(increaseTimer_, &HTBrightnessController::increaseBrightnessAndRepeat, true);
}

void HTBrightnessController::decreaseBrightnessAndRepeat()
{
    _repeat(decreaseTimer_, &HTBrightnessController::decreaseBrightnessAndRepeat, false);
}

void HTBrightnessController::_repeat(std::shared_ptr<FNTimer>& timer, void (HTBrightnessController::*step)(), bool up)
{
    _cancel(timer);
    adjustBacklightLevel(up);
    const double delay = debounce_ ? 0.6 : 0.1;
    std::weak_ptr<HTBrightnessController> weakSelf = std::static_pointer_cast<HTBrightnessController>(shared_from_this());
    timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf, step](FNTimer&) {
        if (auto self = weakSelf.lock())
            ((*self).*step)();
    });
    debounce_ = false;
}

void HTBrightnessController::_cancel(std::shared_ptr<FNTimer>& timer)
{
    if (timer)
        timer->invalidate();
    timer.reset();
}

void HTBrightnessController::adjustBacklightLevel(bool up)
{
    const float step = static_cast<float>(HTHUDView::progressIndicatorStep());
    const float current = KLSDisplayBrightnessGetCurrent();
    _setBrightnessLevelShowHUD(up ? std::min(current + step, 1.0f) : std::max(current - step, 0.0f), true);
}

void HTBrightnessController::_setBrightnessLevelShowHUD(float level, bool show)
{
    KLSDisplayBrightnessSet(level, 1);
    auto hud = HTHUDController::sharedHUDController();
    auto view = hud->visibleHUDViewOfKind<HTBrightnessHUDView>();
    if (!view)
        view = HTBrightnessHUDView::brightnessHUDView();
    view->setProgress(level);
    if (show)
        hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
}
