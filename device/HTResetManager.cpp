#include "device/HTResetManager.h"

#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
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

void HTResetSteps::add(std::function<void()> step)
{
    pending_.push_back([step = std::move(step)](const std::function<void()>& next) {
        step();
        next();
    });
}

void HTResetSteps::addWaiting(std::function<void(std::function<void()> next)> step)
{
    pending_.push_back(std::move(step));
}

void HTResetSteps::run()
{
    if (running_)
        return;
    running_ = true;
    runNext();
}

void HTResetSteps::runNext()
{
    std::weak_ptr<HTResetSteps> weakSelf = shared_from_this();
    FNQueue::main()->async([weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        if (strong->pending_.empty()) {
            strong->running_ = false;
            return;
        }
        auto step = std::move(strong->pending_.front());
        strong->pending_.pop_front();
        // A waiting step may go on at once or on a later turn, but only once.
        auto once = std::make_shared<bool>(false);
        step([weakSelf, once] {
            if (std::exchange(*once, true))
                return;
            if (auto steps = weakSelf.lock())
                steps->runNext();
        });
    });
}

std::shared_ptr<HTResetManager> HTResetManager::sharedInstance()
{
    return sharedManager.get();
}

HTResetManager::HTResetManager() = default;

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
        _resetThread();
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

// The settings reset, as steps on the main queue: the shell goes on between them, and waiting for
// the payment passes holds only the reset.
void HTResetManager::_resetThread()
{
    FNLog("_resetThread: beginning device reset.");
    resetProgress_ = std::make_unique<HTResetProgress>();
    std::weak_ptr<HTResetManager> weakSelf = self();
    resetProgress_->report = [weakSelf](float value) {
        if (auto strong = weakSelf.lock())
            strong->_setProgress(value);
    };
    resetSteps_ = std::make_shared<HTResetSteps>();
    HTResetSteps& steps = *resetSteps_;
    HTResetProgress& progress = *resetProgress_;
    // The steps belong to this manager and die with it, so they may use it and its record.
    if (mode_ == kNetworkSettingsMode) {
        HTResetNetworkSettings(steps, progress);
    } else if (mode_ == kAllSettingsMode && paymentCardsExist_) {
        steps.add([this, &progress] {
            HTResetProgressPush(progress, 0.5f);
            paymentCardDeletionProgressStack_ = &progress;
        });
        steps.addWaiting([this](std::function<void()> next) { performPaymentCardDeletionWithCompletion(std::move(next)); });
        steps.add([this, &progress] {
            HTResetProgressPop(progress);
            HTResetProgressReport(progress);
            paymentCardDeletionProgressStack_ = nullptr;
            HTResetProgressPush(progress, 0.5f);
        });
        HTResetAllSettings(steps, progress);
        steps.add([&progress] {
            HTResetProgressPop(progress);
            HTResetProgressReport(progress);
        });
    } else if (mode_ == kAllSettingsMode) {
        HTResetAllSettings(steps, progress);
    }
    steps.add([this] { _resetFinished(); });
    steps.run();
}

void HTResetManager::_resetFinished()
{
    threadRunning_ = false;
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
