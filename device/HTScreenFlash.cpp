#include "device/HTScreenFlash.h"

#include "core/HTSecureWindow.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

std::shared_ptr<HTScreenFlash> HTScreenFlash::mainScreenFlasher()
{
    static FNProcessWide<HTScreenFlash> shared([] { return std::make_shared<HTScreenFlash>(PWScreen::mainScreen()); });
    return shared.get();
}

HTScreenFlash::HTScreenFlash(std::shared_ptr<PWScreen> screen)
    : screen_(std::move(screen))
{
}

HTScreenFlash::~HTScreenFlash()
{
    if (pendingOrderOut_)
        pendingOrderOut_->cancel();
    if (flashWindow_)
        flashWindow_->setHidden(true);
}

void HTScreenFlash::flashWhiteWithCompletion(std::function<void()> completion)
{
    flashColorWithCompletion(PWColor::colorWithWhiteAlpha(1, 1), std::move(completion));
}

void HTScreenFlash::flashColorWithCompletion(const std::shared_ptr<PWColor>& color, std::function<void()> completion)
{
    if (completion)
        flashCompletionBlocks_.push_back(std::move(completion));
    _orderWindowFrontAndThenOut(color);
}

void HTScreenFlash::_orderWindowFrontAndThenOut(const std::shared_ptr<PWColor>& color)
{
    if (pendingOrderOut_)
        pendingOrderOut_->cancel();
    if (!windowVisible_) {
        if (flashWindow_ && flashView_) {
            flashView_->setAlpha(1);
            flashView_->setBackgroundColor(color);
        } else {
            flashWindow_ = std::make_shared<HTSecureWindow>(screen_, "ScreenFlash");
            flashWindow_->setWindowLevel(PWHUDWindowLevel);
            flashWindow_->setUserInteractionEnabled(false);
            flashView_ = std::make_shared<PWView>(screen_->bounds());
            flashView_->setBackgroundColor(color);
            flashWindow_->addSubview(flashView_);
        }
        flashWindow_->setHidden(false);
        windowVisible_ = true;
    }
    std::weak_ptr<HTScreenFlash> weakSelf = std::static_pointer_cast<HTScreenFlash>(shared_from_this());
    pendingOrderOut_ = FNQueue::main()->asyncAfter(kOrderOutDelay, [weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->_orderWindowOut();
    });
}

void HTScreenFlash::_orderWindowOut()
{
    pendingOrderOut_ = nullptr;
    std::weak_ptr<HTScreenFlash> weakSelf = std::static_pointer_cast<HTScreenFlash>(shared_from_this());
    auto finish = [weakSelf](bool) {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        strong->_tearDown();
        auto completions = std::exchange(strong->flashCompletionBlocks_, {});
        for (const auto& completion : completions)
            completion();
    };
    if (flashView_ && flashView_->alpha() != 0) {
        auto view = flashView_;
        PWView::animateWithDurationAnimationsCompletion(kFadeDuration, [view] { view->setAlpha(0); }, finish);
    } else {
        finish(true);
    }
}

void HTScreenFlash::_tearDown()
{
    if (flashWindow_)
        flashWindow_->setHidden(true);
    windowVisible_ = false;
    flashWindow_ = nullptr;
    flashView_ = nullptr;
}
