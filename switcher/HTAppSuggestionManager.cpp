/*
 * Merges two suggestion sources, a carryover source and a usage predictor, into one current
 * suggestion and announces it on the default notification centre. Notifications about the
 * switcher, the lock state and the backlight lead to _evaluateSuggestionUpdates, which decides
 * which sources should listen. What the sources report is moved to the main queue, filtered,
 * stored per source and merged by _calculateBestSuggestionAndNotifyListeners. Two flags, for a
 * screen lit by the user and for one still waiting for a user event, carry the lock screen state
 * between notifications. Launch and cancel feedback is routed by the concrete class of the
 * suggestion handed back.
 */
#include "switcher/HTAppSuggestionManager.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTUserAgent.h"
#include "device/HTBacklightController.h"
#include "expertcenter/TECConsumer.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSEventObserver.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "services/HTEventObserverRegistry.h"
#include "switcher/HTBestAppSuggestion.h"
#include "telephony/TWCallQuillet.h"

namespace {

// The prediction source's category and consumer type for applications.
constexpr int kHTAppSuggestionPredictionCategory = 2;
constexpr int kHTAppSuggestionPredictionConsumerType = 1;
// Activation of a shown carryover suggestion; bit 0 says it was shown in the switcher.
constexpr unsigned long long kHTAppSuggestionCarryoverInteraction = 536870912;
constexpr std::uint32_t kHTAppSuggestionPayloadTraceCode = 730075040;

// Answers null both for a missing result and for one with nothing in the application category, so
// callers need a single check.
std::shared_ptr<_TECAppItem> HTAppSuggestionFirstPredictedItem(const std::shared_ptr<_TECResult>& result)
{
    if (!result)
        return nullptr;
    auto items = result->resultForCategory(kHTAppSuggestionPredictionCategory);
    return items.empty() ? nullptr : items.front();
}

// The launch source is 4 * (source + 1): unknown (-1) gives 0, the lock screen (0) gives 4 and the
// switcher (1) gives 8.
FNValue::Dictionary HTAppSuggestionFeedbackMetadata(int source)
{
    FNValue::Dictionary metadata;
    metadata[kTECFeedbackMetadataLaunchSource] = FNValue(4 * (source + 1));
    return metadata;
}

// An unknown source is logged and answered with false; the caller still sends its feedback, with a
// neutral value in place of the source.
bool HTAppSuggestionIsKnownSource(int source)
{
    if (source == HTAppSuggestionSourceLockScreen || source == HTAppSuggestionSourceSwitcher)
        return true;
    FNLogError("we're activating an app for carryover that didn't come from a source we know about");
    return false;
}

} // namespace

std::shared_ptr<HTAppSuggestionManager> HTAppSuggestionManager::sharedInstance()
{
    static FNProcessWide<HTAppSuggestionManager> shared([] {
        // The manager must be owned by a shared_ptr before the next steps: it is handed to the
        // carryover source as its delegate, and _startObserving calls shared_from_this. Both
        // sources are set before observing starts, because a notification may lead straight to
        // calls on them.
        auto manager = std::shared_ptr<HTAppSuggestionManager>(new HTAppSuggestionManager());
        manager->carryoverSource_ = UYBestAppSuggestionManager::make(manager);
        manager->predictionSource_ = _TECConsumer::make(kHTAppSuggestionPredictionCategory, kHTAppSuggestionPredictionConsumerType);
        manager->_startObserving();
        return manager;
    });
    return shared.get();
}

HTAppSuggestionManager::~HTAppSuggestionManager()
{
    // The sources are assigned after construction, in sharedInstance, so either can still be null
    // here.
    if (carryoverSource_)
        carryoverSource_->stopListeningForBestAppSuggestions();
    if (predictionSource_)
        predictionSource_->stopMonitoringForPredictions();
}

bool HTAppSuggestionManager::isAssistantAllowedWhileLocked()
{
    // Compares with 1 exactly, so an effective value other than 1 counts as not allowed.
    return MNProfileConnection::sharedConnection()->effectiveBoolValueForSetting(MNFeatureAssistantWhileLockedAllowed) == 1;
}

void HTAppSuggestionManager::_startObserving()
{
    auto center = FNNotificationCenter::defaultCenter();
    // The handlers capture a weak pointer, so a registration doesn't keep the manager alive; a
    // handler that runs after it has gone does nothing.
    std::weak_ptr<HTAppSuggestionManager> weak = std::static_pointer_cast<HTAppSuggestionManager>(shared_from_this());
    // These three notifications carry nothing that is read here: the switcher and lock state are
    // asked for afresh in _evaluateSuggestionUpdates.
    auto evaluate = [weak](const std::shared_ptr<FNNotification>&) {
        if (auto manager = weak.lock())
            manager->_evaluateSuggestionUpdates();
    };
    center->addObserverForName(weak, HTUIAppSwitcherRevealedNotification, nullptr, nullptr, evaluate);
    center->addObserverForName(weak, HTUIAppSwitcherObscuredNotification, nullptr, nullptr, evaluate);
    center->addObserverForName(weak, HTDeviceLockStateChangedNotification, nullptr, nullptr, evaluate);
    center->addObserverForName(weak, HTBacklightWillTurnOnWhileUILockedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>& notification) {
                                   if (auto manager = weak.lock())
                                       manager->_backlightWillTurnOnWhileLocked(notification->userInfo());
                               });
    // The end of a fade forgets why the screen was lit. If the device is locked and the switcher
    // is hidden, the evaluation then stops both sources, until a new wake sets one of the flags
    // again.
    center->addObserverForName(weak, HTBacklightFadeFinishedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   if (auto manager = weak.lock()) {
                                       manager->screenOnDueToUserEvent_ = false;
                                       manager->screenOnLookingForUserEvent_ = false;
                                       manager->_evaluateSuggestionUpdates();
                                   }
                               });
    center->addObserverForName(weak, HTKeelsonIsReadyForHTToDoStuffNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   auto manager = weak.lock();
                                   auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
                                   // With the UI locked at this point, the screen is treated as
                                   // lit by the user, without waiting for a backlight notification
                                   // to give a source.
                                   if (manager && lockScreen && lockScreen->isUILocked()) {
                                       manager->screenOnDueToUserEvent_ = true;
                                       manager->_evaluateSuggestionUpdates();
                                   }
                               });
}

// Sorts a wake by its source. Sources 1, 2, 3, 4 and 6 count as the user's doing at once; another
// integer, such as 5, lights the screen on probation until a user event follows. While on
// probation a locked device listens for predictions but not for carryover.
void HTAppSuggestionManager::_backlightWillTurnOnWhileLocked(const FNValue& userInfo)
{
    const FNValue& source = userInfo.isDictionary() ? userInfo[HTBacklightChangeSourceKey] : FNValue();
    // Without an integer source the wake is ignored whole: neither flag changes and nothing is
    // evaluated.
    if (!source.isInteger())
        return;
    const auto value = source.integerValue();
    if (value == 1 || value == 2 || value == 3 || value == 4 || value == 6) {
        screenOnDueToUserEvent_ = true;
    } else {
        screenOnLookingForUserEvent_ = true;
        // One observation is kept across repeated wakes, so a single event isn't handled twice.
        // The request to the user agent below is still made for each such wake, as it concerns
        // just the next event.
        if (!userEventObservation_) {
            std::weak_ptr<HTAppSuggestionManager> weak = std::static_pointer_cast<HTAppSuggestionManager>(shared_from_this());
            userEventObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTUserEventOccurredNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
                    if (auto manager = weak.lock())
                        manager->_userEventOccurred();
                });
        }
        HTUserAgent::sharedUserAgent()->notifyOnNextUserEvent();
    }
    _evaluateSuggestionUpdates();
}

void HTAppSuggestionManager::_userEventOccurred()
{
    // The observation serves one event. Dropping it before the check lets the next wake on
    // probation register a new one, even when this event turns out not to matter.
    userEventObservation_ = nullptr;
    // A finished fade clears this flag, so an event arriving after it doesn't mark the screen as
    // lit by the user.
    if (!screenOnLookingForUserEvent_)
        return;
    screenOnLookingForUserEvent_ = false;
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // The screen may have gone dark between the wake and the event. Then, or without a backlight
    // controller, the flag becomes false and a locked device stops listening unless the switcher
    // shows.
    screenOnDueToUserEvent_ = backlight && backlight->screenIsOn();
    _evaluateSuggestionUpdates();
}

// Works out the wanted state of both sources from scratch, so it can be called after any change
// and repeated without harm. A visible switcher, or a locked screen lit by the user, wants both. A
// locked screen still waiting for a user event wants predictions alone. Otherwise neither is
// wanted: once unlocked with the switcher hidden, both stop even if a flag is still set.
void HTAppSuggestionManager::_evaluateSuggestionUpdates()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    const bool switcherShowing = ui && ui->isAppSwitcherShowing();
    const bool locked = lockScreen && lockScreen->isUILocked();
    if (switcherShowing || (locked && screenOnDueToUserEvent_))
        _setCarryoverSuggestionUpdatesEnabledExpertCenterSuggestionUpdatesEnabled(true, true);
    else if (locked)
        _setCarryoverSuggestionUpdatesEnabledExpertCenterSuggestionUpdatesEnabled(false, screenOnLookingForUserEvent_);
    else
        _setCarryoverSuggestionUpdatesEnabledExpertCenterSuggestionUpdatesEnabled(false, false);
}

// Moves each source to the wanted state, acting on differences only, so start and stop calls stay
// paired. Stopping a source drops its stored suggestion and forces a new merge; starting one
// doesn't, since its first suggestion arrives through its callback. Needs both sources to be set.
void HTAppSuggestionManager::_setCarryoverSuggestionUpdatesEnabledExpertCenterSuggestionUpdatesEnabled(bool carryover,
                                                                                                      bool prediction)
{
    const bool listenedBefore = listeningForCarryover_ || listeningForPredictions_;
    bool changed = false;
    if (carryover && !listeningForCarryover_) {
        carryoverSource_->startListeningForBestAppSuggestions();
        listeningForCarryover_ = true;
    } else if (!carryover && listeningForCarryover_) {
        carryoverSource_->stopListeningForBestAppSuggestions();
        listeningForCarryover_ = false;
        carryoverSuggestion_ = nullptr;
        changed = true;
    }
    if (prediction && !listeningForPredictions_) {
        std::weak_ptr<HTAppSuggestionManager> weak = std::static_pointer_cast<HTAppSuggestionManager>(shared_from_this());
        // The limit of one matches the use made of the result: just the first item of the
        // application category is read.
        predictionSource_->startMonitoringForPredictionsWithLimit(1, [weak](const std::shared_ptr<_TECResult>& result) {
            if (auto manager = weak.lock())
                manager->expertCenterSuggestionChanged(result);
        });
        listeningForPredictions_ = true;
    } else if (!prediction && listeningForPredictions_) {
        predictionSource_->stopMonitoringForPredictions();
        listeningForPredictions_ = false;
        prediction_ = nullptr;
        changed = true;
    }
    const bool listensNow = listeningForCarryover_ || listeningForPredictions_;
    // The registry hears of the two sources as one. Going from both to predictions alone, for
    // example, drops the carryover but posts no event; going from none to predictions alone posts
    // that the carryover UI became visible. The state is set before the event goes out, so the two
    // agree by then.
    if (listensNow != listenedBefore) {
        auto registry = HTEventObserverRegistry::sharedInstance();
        registry->setValueForState(listensNow, HTSEventObserverStateCarryoverUIIsVisible);
        registry->postEventToInterestedObservers(listensNow ? HTSEventObserverEventCarryoverUIBecameVisible
                                                            : HTSEventObserverEventCarryoverUIWasObscured);
    }
    // Comes last, so listeners told of the new suggestion find the listening flags and the
    // registry already up to date.
    if (changed)
        _calculateBestSuggestionAndNotifyListeners();
}

// Called on the source's thread, so it touches no suggestion state itself and hands the work to
// the main queue. The block holds a strong pointer, which keeps the manager alive until it has
// run.
void HTAppSuggestionManager::bestAppSuggestionChanged(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    auto self = std::static_pointer_cast<HTAppSuggestionManager>(shared_from_this());
    FNQueue::main()->async([self, suggestion] { self->_acceptCarryoverSuggestion(suggestion); });
}

// Makes the same hop to the main queue as bestAppSuggestionChanged, so prediction_ is written
// there and needs no lock.
void HTAppSuggestionManager::expertCenterSuggestionChanged(const std::shared_ptr<_TECResult>& result)
{
    auto self = std::static_pointer_cast<HTAppSuggestionManager>(shared_from_this());
    FNQueue::main()->async([self, result] { self->_acceptPrediction(result); });
}

bool HTAppSuggestionManager::_isApplicationRestricted(const std::string& bundleIdentifier)
{
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto restrictions = applications ? applications->restrictionController() : nullptr;
    // Without an application controller or a restriction controller nothing counts as restricted.
    return restrictions && restrictions->isApplicationIdentifierRestricted(bundleIdentifier);
}

// A null suggestion clears the stored one and is announced. A rejected suggestion returns early
// instead: the one stored before stays current and no notification is posted.
void HTAppSuggestionManager::_acceptCarryoverSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    if (suggestion) {
        const auto& bundleIdentifier = suggestion->bundleIdentifier();
        // The bundle identifier and the activity type may each be absent; a check whose value is
        // absent is skipped, and the suggestion can still be accepted.
        if (bundleIdentifier && _isApplicationRestricted(*bundleIdentifier))
            return;
        const auto& activityType = suggestion->activityType();
        if (activityType && TWIsCallQuilletActivityType(*activityType) && !TWShouldShowCallQuillet())
            return;
    }
    carryoverSuggestion_ = suggestion;
    _calculateBestSuggestionAndNotifyListeners();
}

// Tells "no prediction" from "a prediction that can't be shown". A null result clears the stored
// one and notifies; a result with no item, or with a restricted application, leaves the earlier
// prediction in place.
void HTAppSuggestionManager::_acceptPrediction(const std::shared_ptr<_TECResult>& result)
{
    if (!result) {
        prediction_ = nullptr;
        _calculateBestSuggestionAndNotifyListeners();
        return;
    }
    auto item = HTAppSuggestionFirstPredictedItem(result);
    if (!item || _isApplicationRestricted(item->bundleIdentifier()))
        return;
    auto icons = HTIconController::sharedInstance()->model();
    auto icon = icons ? icons->applicationIconForBundleIdentifier(item->bundleIdentifier()) : nullptr;
    // The application needs an icon that is visible in the icon model, so one without an icon or
    // with a hidden icon isn't suggested.
    if (!icon || !icons->isIconVisible(icon))
        return;
    // The whole result is kept, not just its item, because the suggestion built from it must later
    // supply the result's UUID for feedback.
    prediction_ = result;
    _calculateBestSuggestionAndNotifyListeners();
}

// Merges the stored suggestions and posts the outcome, even when it is the same as before. A fresh
// wrapper object is built on each run, so listeners can't detect a change by comparing pointers.
void HTAppSuggestionManager::_calculateBestSuggestionAndNotifyListeners()
{
    current_ = nullptr;
    // A carryover normally wins over a prediction, but types 5 and 10 give way to one. With a
    // prediction stored, type 5 yields the prediction; with none stored, the type 5 carryover is
    // used after all.
    const bool locallyGenerated = carryoverSuggestion_ && (carryoverSuggestion_->type() == 5 || carryoverSuggestion_->type() == 10);
    if (carryoverSuggestion_ && (!locallyGenerated || !prediction_))
        current_ = std::make_shared<_HTUABestAppSuggestion>(carryoverSuggestion_);
    else if (prediction_)
        current_ = std::make_shared<_HTExpertAppSuggestion>(HTAppSuggestionFirstPredictedItem(prediction_), prediction_);
    FNValue userInfo;
    if (current_)
        userInfo = FNValue::Dictionary{{HTNewSuggestedAppKey, FNValue(current_)}};
    // current_ is already set here, so a listener calling currentSuggestedApp gets the same
    // suggestion as the one in the user info.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSuggestedAppChangedNotification, nullptr, std::move(userInfo));
}

// Applies to carryover suggestions; for a prediction, or null, the cast fails and nothing is
// fetched.
void HTAppSuggestionManager::startFetchingPayloadForAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    auto carryover = std::dynamic_pointer_cast<_HTUABestAppSuggestion>(suggestion);
    if (!carryover)
        return;
    // The block copies the source pointer rather than using the manager, so the fetch reads no
    // manager state off the main thread and the source outlives the block.
    auto source = carryoverSource_;
    FNQueue::global()->async([source, carryover] {
        KNEmitTracePoint(kHTAppSuggestionPayloadTraceCode);
        source->queueFetchOfPayloadForBestAppSuggestion(carryover->appSuggestion());
    });
}

// The concrete class tells which source made the suggestion, and so which one hears of the launch.
// A null suggestion matches neither cast and sends nothing.
void HTAppSuggestionManager::noteActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                                                      int source)
{
    const bool known = HTAppSuggestionIsKnownSource(source);
    if (auto carryover = std::dynamic_pointer_cast<_HTUABestAppSuggestion>(suggestion)) {
        unsigned long long interaction = 0;
        // The switcher gives 536870913 (bit 0 set), the lock screen 536870912, and an unknown
        // source leaves 0.
        if (known)
            interaction = kHTAppSuggestionCarryoverInteraction | (source == HTAppSuggestionSourceSwitcher ? 1 : 0);
        carryoverSource_->bestAppSuggestionWasLaunched(carryover->appSuggestion(), interaction);
    } else if (auto prediction = std::dynamic_pointer_cast<_HTExpertAppSuggestion>(suggestion)) {
        _TECFeedbackProvider::userEngaged(prediction->appSuggestion(), prediction->resultUUID(),
                                          HTAppSuggestionFeedbackMetadata(known ? source : HTAppSuggestionSourceUnknown));
    }
}

// The counterpart for a launch given up. The carryover source is told which suggestion was
// cancelled but not from where; the predictor gets the result's UUID and the launch source, with
// null in place of the item.
void HTAppSuggestionManager::noteNotActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion,
                                                                         int source)
{
    if (auto carryover = std::dynamic_pointer_cast<_HTUABestAppSuggestion>(suggestion))
        carryoverSource_->bestAppSuggestionLaunchWasCancelled(carryover->appSuggestion());
    else if (auto prediction = std::dynamic_pointer_cast<_HTExpertAppSuggestion>(suggestion))
        _TECFeedbackProvider::userAbandoned(nullptr, prediction->resultUUID(), HTAppSuggestionFeedbackMetadata(source));
}
