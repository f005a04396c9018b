#include "device/HTMotionGestureController.h"

#include "core/HTDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "motion/MOGestureManager.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr long kMotionGestureManagerPriority = 3;
constexpr const char* kMotionGesturePrefsChangedNotification = "HTMotionGesturePrefsChanged";

std::atomic<bool>& motionGestureLogging()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

void readMotionGestureLogging()
{
    motionGestureLogging() = HTDefaults::localDefaults()->gestureDefaults()->isMotionGestureLoggingEnabled();
}

template <typename... Args> void logMotionGesture(const char* operation, std::string_view format, const Args&... args)
{
    if (motionGestureLogging())
        FNLogInfo("%s " + std::string(format), operation, args...);
}

std::string describeObserver(const HTMotionGestureObserver* observer)
{
    if (auto object = dynamic_cast<const FNObject*>(observer))
        return object->description();
    return FNFormat("<observer %p>", static_cast<const void*>(observer));
}

} // namespace

std::shared_ptr<HTMotionGestureController> HTMotionGestureController::sharedInstance()
{
    static FNProcessWide<HTMotionGestureController> shared;
    return shared.get();
}

HTMotionGestureController::HTMotionGestureController()
{
    readMotionGestureLogging();
    // Delivered at once, on whatever queue: the flag is all it changes.
    prefsToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(kMotionGesturePrefsChangedNotification,
                                                                     FNQueue::global(), [](int) { readMotionGestureLogging(); });
}

HTMotionGestureController::~HTMotionGestureController()
{
    if (prefsToken_)
        FCNotifyCenter::sharedInstance()->cancel(*prefsToken_);
    _removeGestureManager();
}

void HTMotionGestureController::addGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer,
                                                   unsigned priority)
{
    _addGestureObserver(observer, priority);
    _updateGestureManager();
}

void HTMotionGestureController::removeGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer)
{
    _removeGestureObserver(observer.get());
    _updateGestureManager();
}

void HTMotionGestureController::_addGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer,
                                                    unsigned priority)
{
    if (!observer)
        return;
    _removeGestureObserver(observer.get());
    logMotionGesture(__func__, "Adding motion gesture observer %@", describeObserver(observer.get()));
    observersByPriority_[priority].push_back(observer);
}

void HTMotionGestureController::_removeGestureObserver(const HTMotionGestureObserver* observer)
{
    if (!observer)
        return;
    for (auto& [priority, observers] : observersByPriority_) {
        const auto removed = std::erase_if(observers, [observer](const auto& member) {
            auto living = member.lock();
            return !living || living.get() == observer;
        });
        if (removed)
            logMotionGesture(__func__, "Removing motion gesture observer %@", describeObserver(observer));
    }
}

bool HTMotionGestureController::hasObservers() const
{
    return std::any_of(observersByPriority_.begin(), observersByPriority_.end(), [](const auto& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(), [](const auto& member) { return !member.expired(); });
    });
}

void HTMotionGestureController::_updateGestureManager()
{
    const bool wanted = hasObservers();
    if (wanted && !motionGestureManager_)
        _addGestureManager();
    else if (!wanted && motionGestureManager_)
        _removeGestureManager();
}

void HTMotionGestureController::_addGestureManager()
{
    logMotionGesture(__func__, "Adding motion gesture manager with priority %ld", kMotionGestureManagerPriority);
    motionGestureManager_ = MOGestureManager::create(kMotionGestureManagerPriority);
    std::weak_ptr<HTMotionGestureController> weakSelf =
        std::static_pointer_cast<HTMotionGestureController>(shared_from_this());
    motionGestureManager_->setGestureHandler([weakSelf](long gestureType) {
        FNQueue::main()->async([weakSelf, gestureType] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            logMotionGesture("_addGestureManager_block_invoke", "Received gesture type %ld", gestureType);
            self->_notifyObserversOfGesture(gestureType);
        });
    });
}

void HTMotionGestureController::_removeGestureManager()
{
    if (!motionGestureManager_)
        return;
    logMotionGesture(__func__, "Removing motion gesture manager");
    motionGestureManager_->setGestureHandler(nullptr);
    motionGestureManager_ = nullptr;
}

std::vector<std::shared_ptr<HTMotionGestureObserver>> HTMotionGestureController::_highestPriorityObservers() const
{
    // A copy: an observer told of the gesture may add or remove observers.
    const auto byPriority = observersByPriority_;
    for (auto it = byPriority.rbegin(); it != byPriority.rend(); ++it) {
        std::vector<std::shared_ptr<HTMotionGestureObserver>> living;
        for (const auto& member : it->second)
            if (auto observer = member.lock())
                living.push_back(std::move(observer));
        if (!living.empty())
            return living;
    }
    return {};
}

void HTMotionGestureController::_notifyObserversOfGesture(long gestureType)
{
    const auto observers = _highestPriorityObservers();
    if (gestureType != kMOGestureTypeRaise)
        return;
    for (const auto& observer : observers) {
        logMotionGesture(__func__, "Notifying observer: %@ of raise gesture", describeObserver(observer.get()));
        observer->didReceiveRaiseGesture();
    }
}
