#include "device/HTResetManager.h"

#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNThread.h"
#include "hearthfoundation/HTFObliterationController.h"

#include <algorithm>

namespace {

constexpr int kAllSettingsMode = 1;
constexpr int kNetworkSettingsMode = 2;
constexpr int kPasscodeWipeMode = 5;
constexpr int kPassesWithoutWaitingMode = 6;
constexpr int kWipeAndBrickMode = 8;

FNProcessWide<HTResetManager> sharedManager;

bool removesPassesBeforeErasing(int mode)
{
    return mode == 3 || mode == 4 || mode == kPasscodeWipeMode || mode == kWipeAndBrickMode;
}

} // namespace

void HTResetProgressPush(HTResetProgress& progress, float fraction)
{
    progress.stack.push_back(fraction);
    progress.startBases.push_back(progress.base);
    progress.scale *= fraction;
}

void HTResetProgressPop(HTResetProgress& progress)
{
    if (progress.stack.empty())
        return;
    const float fraction = progress.stack.back();
    progress.base = std::max(progress.base, progress.startBases.back() + progress.scale);
    progress.scale /= fraction;
    progress.stack.pop_back();
    progress.startBases.pop_back();
}

void HTResetProgressReport(const HTResetProgress& progress, float fraction)
{
    if (progress.report)
        progress.report(progress.base + fraction * progress.scale);
}

std::shared_ptr<HTResetManager> HTResetManager::sharedInstance()
{
    return sharedManager.get();
}

HTResetManager::HTResetManager()
    : heldLock_(lock_, std::defer_lock)
{
}

HTResetManager::~HTResetManager()
{
    if (readyObservation_)
        readyObservation_->cancel();
    if (passLibrary_)
        passLibrary_->setDelegate({});
    if (pendingResetEnded_)
        pendingResetEnded_->cancel();
}

std::shared_ptr<HTResetManager> HTResetManager::self()
{
    return std::static_pointer_cast<HTResetManager>(shared_from_this());
}

void HTResetManager::setMode(int mode)
{
    if (!threadRunning_)
        mode_ = mode;
}

void HTResetManager::prepareToResetInMode(int mode)
{
    setMode(mode);
    if (isEraseMode(mode))
        HTFObliterationController::markObliterationStart();
}

float HTResetManager::progress() const
{
    std::lock_guard lock(progressLock_);
    return progress_;
}

void HTResetManager::_setProgress(float progress)
{
    std::lock_guard lock(progressLock_);
    progress_ = progress;
}

void HTResetManager::beginReset()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    if (!readyObservation_) {
        std::weak_ptr<HTResetManager> weakSelf = self();
        readyObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTResetReadyNotification, nullptr, nullptr, [weakSelf](const auto&) {
                if (auto strong = weakSelf.lock())
                    strong->_beginReset();
            });
    }
    auto library = std::make_shared<PYPassLibrary>();
    if (library->hasPassesOfType(PYPassLibrary::kPaymentPassType) || library->isRemovingPassesOfType(PYPassLibrary::kPaymentPassType)) {
        paymentCardsExist_ = true;
        passLibrary_ = library;
        passLibrary_->setDelegate(self());
    }
    const bool showProgressBar = !(removesPassesBeforeErasing(mode_) && !paymentCardsExist_);
    HTSyncController::sharedInstance()->beginResetting(showProgressBar);
}

void HTResetManager::_beginReset()
{
    if (!isEraseMode(mode_)) {
        if (threadRunning_)
            return;
        _setProgress(0);
        threadRunning_ = true;
        heldLock_.lock();
        std::weak_ptr<HTResetManager> weakSelf = self();
        FNStartThread("reset", [weakSelf] {
            if (auto strong = weakSelf.lock())
                strong->_resetThread();
        }).detach();
        return;
    }
    if (removesPassesBeforeErasing(mode_) && paymentCardsExist_ && !paymentCardDeletionStarted_) {
        paymentCardDeletionStarted_ = true;
        std::weak_ptr<HTResetManager> weakSelf = self();
        performPaymentCardDeletionWithCompletion([weakSelf] {
            if (auto strong = weakSelf.lock())
                strong->_beginReset();
        });
        return;
    }
    if (mode_ == kPassesWithoutWaitingMode && paymentCardsExist_ && passLibrary_)
        passLibrary_->removePassesOfType(PYPassLibrary::kPaymentPassType);
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->tearDown();
    if (mode_ == kWipeAndBrickMode) {
        HTFObliterationController::wipeAndBrickShowingProgress(false);
        return;
    }
    const bool showProgress = mode_ != kPasscodeWipeMode;
    const bool skipDataObliteration = mode_ == 6 || mode_ == 7;
    const bool eraseDataPlan = mode_ == 4 || mode_ == kPasscodeWipeMode || mode_ == 7;
    HTFObliterationController::obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlan(
        showProgress, skipDataObliteration, eraseDataPlan);
}

void HTResetManager::performPaymentCardDeletionWithCompletion(std::function<void()> completion)
{
    _setProgress(0);
    if (!paymentCardDeletionProgressStack_) {
        ownProgressStack_ = std::make_unique<HTResetProgress>();
        paymentCardDeletionProgressStack_ = ownProgressStack_.get();
    }
    postCardDeletionHandler_ = std::move(completion);
    if (!passLibrary_) {
        passLibrary_ = std::make_shared<PYPassLibrary>();
        passLibrary_->setDelegate(self());
    }
    passLibrary_->removePassesOfType(PYPassLibrary::kPaymentPassType);
}

void HTResetManager::passLibraryRemovingPassesOfTypeDidUpdateWithProgress(const std::shared_ptr<PYPassLibrary>&, int type,
                                                                          double progress)
{
    if (type != PYPassLibrary::kPaymentPassType)
        return;
    std::weak_ptr<HTResetManager> weakSelf = self();
    FNQueue::main()->async([weakSelf, progress] {
        auto strong = weakSelf.lock();
        if (!strong || !strong->paymentCardDeletionProgressStack_)
            return;
        const auto& stack = *strong->paymentCardDeletionProgressStack_;
        strong->_setProgress(stack.base + static_cast<float>(progress) * stack.scale);
    });
}

void HTResetManager::passLibraryRemovingPassesOfTypeDidFinishWithSuccess(const std::shared_ptr<PYPassLibrary>&, int type, bool)
{
    if (type != PYPassLibrary::kPaymentPassType)
        return;
    std::weak_ptr<HTResetManager> weakSelf = self();
    FNQueue::main()->async([weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        if (auto handler = std::exchange(strong->postCardDeletionHandler_, nullptr))
            handler();
    });
}

void HTResetManager::_resetThread()
{
    FNLog("_resetThread: beginning device reset.");
    HTResetProgress progress;
    std::weak_ptr<HTResetManager> weakSelf = self();
    progress.report = [weakSelf](float value) {
        if (auto strong = weakSelf.lock())
            strong->_setProgress(value);
    };
    if (mode_ == kNetworkSettingsMode) {
        HTResetNetworkSettings(progress);
    } else if (mode_ == kAllSettingsMode && paymentCardsExist_) {
        HTResetProgressPush(progress, 0.5f);
        {
            std::lock_guard wait(semaphoreMutex_);
            semaphoreSignalled_ = false;
        }
        FNQueue::main()->sync([this, &progress] {
            paymentCardDeletionProgressStack_ = &progress;
            performPaymentCardDeletionWithCompletion([this] {
                std::lock_guard wait(semaphoreMutex_);
                semaphoreSignalled_ = true;
                semaphore_.notify_all();
            });
        });
        {
            std::unique_lock wait(semaphoreMutex_);
            semaphore_.wait(wait, [this] { return semaphoreSignalled_; });
        }
        HTResetProgressPop(progress);
        HTResetProgressReport(progress);
        FNQueue::main()->sync([this] { paymentCardDeletionProgressStack_ = nullptr; });
        HTResetProgressPush(progress, 0.5f);
        HTResetAllSettings(progress);
        HTResetProgressPop(progress);
        HTResetProgressReport(progress);
    } else if (mode_ == kAllSettingsMode) {
        HTResetAllSettings(progress);
    }
    FNQueue::main()->sync([this] { _resetFinished(); });
}

void HTResetManager::_resetFinished()
{
    threadRunning_ = false;
    if (heldLock_.owns_lock())
        heldLock_.unlock();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetWillEndNotification);
    std::weak_ptr<HTResetManager> weakSelf = self();
    pendingResetEnded_ = FNQueue::main()->asyncAfter(kResetEndedDelay, [weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->_postResetEnded();
    });
}

void HTResetManager::_postResetEnded()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTResetEndedNotification);
}
