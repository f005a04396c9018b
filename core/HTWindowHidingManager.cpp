/*
 * Keeps two lists, the contexts that ask for hiding and the windows being tracked, and brings the
 * windows' alpha in line with the requests. A start or stop call edits the context list, rebuilds
 * one union range and walks the windows. Screen and visibility notifications add or drop windows,
 * and a level change of the keyboard's scene runs the same walk. A hidden window's own alpha waits
 * in its hide state until the range no longer covers it or the window is released.
 */
#include "core/HTWindowHidingManager.h"

#include "core/HTWindow.h"
#include "core/HTWindowHideRequest.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneMonitor.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kKeyboardHostRequester = "HTWindowHidingManager";

// The slot is made on first use, so neither the reset object below nor an early caller depends on
// the order in which statics are initialised.
std::shared_ptr<HTWindowHidingManager>& sharedWindowHidingManager()
{
    static std::shared_ptr<HTWindowHidingManager> manager;
    return manager;
}

const void* address(const void* object)
{
    return object;
}

// The one place in this file that writes a window's alpha, so that an HTWindow gets the manager's
// own setter and another window the plain one.
void applyAlpha(PWWindow& window, double alpha)
{
    if (auto* shellWindow = dynamic_cast<HTWindow*>(&window))
        shellWindow->setAlphaAndObeyBecauseIAmTheWindowManager(alpha);
    else
        window.setAlpha(alpha);
}

} // namespace

HTWindowHidingManager::HTWindowHidingManager() = default;

HTWindowHidingManager::~HTWindowHidingManager()
{
    // Null when _setUp never ran, as for a manager that was constructed directly.
    if (keyboardMonitor_)
        keyboardMonitor_->invalidate();
}

void HTWindowHidingManager::start()
{
    sharedInstance();
}

std::shared_ptr<HTWindowHidingManager> HTWindowHidingManager::sharedInstance()
{
    auto& manager = sharedWindowHidingManager();
    if (!manager) {
        // Stored in the slot before _setUp runs, so that a call to sharedInstance made during
        // setup finds this manager instead of building a second one.
        manager = std::make_shared<HTWindowHidingManager>();
        manager->_setUp();
    }
    return manager;
}

std::shared_ptr<HTWindowHidingManager> HTWindowHidingManager::sharedInstanceIfExists()
{
    return sharedWindowHidingManager();
}

void HTWindowHidingManager::resetForTesting()
{
    // The slot is emptied before the old manager is retired, so code that runs during its teardown
    // finds no shared manager, and the next sharedInstance call builds a fresh one.
    FNProcessState::retire(std::exchange(sharedWindowHidingManager(), nullptr));
}

namespace {
const FNProcessStateReset kResetWindowHidingManager([] { HTWindowHidingManager::resetForTesting(); });
} // namespace

// Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
// manager. It runs once, straight after sharedInstance has made it.
void HTWindowHidingManager::_setUp()
{
    keyboardMonitor_ = std::make_shared<SHSceneMonitor>(_PWKeyboardArbiter_SceneIdentifier);
    keyboardMonitor_->setDelegate(std::static_pointer_cast<HTWindowHidingManager>(shared_from_this()));
    // Windows that were already up before the manager existed would otherwise stay untracked until
    // their next notification.
    for (const auto& window : PWWindow::allWindows())
        _noteWindowOnScreen(window, window->screen());

    // The observers hold the manager weakly, as it owns their observations and a strong capture
    // could keep it alive through its own members.
    std::weak_ptr<HTWindowHidingManager> weakSelf = std::static_pointer_cast<HTWindowHidingManager>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(
        PWWindowDidMoveToScreenNotification, nullptr, FNQueue::main(), [weakSelf](const auto& notification) {
            auto self = weakSelf.lock();
            auto window = FNDynamicCast<PWWindow>(notification->object());
            if (!self || !window)
                return;
            // The screen is taken from the notification and not from the window. If the cast gives
            // null, _noteWindowOnScreen treats the window as off screen and releases it.
            const FNValue& screen = notification->userInfo()[PWWindowNewScreenUserInfoKey];
            self->_noteWindowOnScreen(window, FNDynamicCast<PWScreen>(screen.asObject()));
        }));
    observations_.push_back(center->addObserverForName(
        PWWindowDidBecomeVisibleNotification, nullptr, FNQueue::main(), [weakSelf](const auto& notification) {
            auto self = weakSelf.lock();
            auto window = FNDynamicCast<PWWindow>(notification->object());
            if (self && window)
                self->_noteWindowOnScreen(window, window->screen());
        }));
}

void HTWindowHidingManager::_noteWindowOnScreen(const std::shared_ptr<PWWindow>& window,
                                                const std::shared_ptr<PWScreen>& screen)
{
    // A window with no screen or on another screen is released whatever its class, since releasing
    // an untracked window does nothing. Only an HTWindow on the main screen is captured.
    if (!screen || screen != PWScreen::mainScreen())
        _releaseWindow(window);
    else if (std::dynamic_pointer_cast<HTWindow>(window))
        _captureWindow(window);
    else
        HTFLog("HTWindowManager: Ignoring window %p because it isn't an HTWindow", address(window.get()));
}

// Finds an entry by address. Dead entries go first, because a new window may be allocated where a
// dead one was and would be taken for it. The result points into windowStateMap_, so it holds only
// until that vector changes.
HTWindowHidingManager::TrackedWindow* HTWindowHidingManager::_trackedWindow(const PWWindow* window)
{
    _dropDeadWindows();
    auto found = std::find_if(windowStateMap_.begin(), windowStateMap_.end(),
                              [window](const TrackedWindow& tracked) { return tracked.identity == window; });
    return found == windowStateMap_.end() ? nullptr : &*found;
}

void HTWindowHidingManager::_dropDeadWindows()
{
    std::erase_if(windowStateMap_, [](const TrackedWindow& tracked) { return tracked.window.expired(); });
}

void HTWindowHidingManager::_captureWindow(const std::shared_ptr<PWWindow>& window)
{
    // Both notifications can report the same window. The first capture stands, as a second one
    // made while the window is hidden would record alpha 0 as its own.
    if (_trackedWindow(window.get())) {
        HTFLog("HTWindowManager: already tracking window %p", address(window.get()));
        return;
    }
    HTFLog("HTWindowManager now tracking window %p", address(window.get()));
    windowStateMap_.push_back(
        {window, window.get(), std::make_shared<HTWindowHideState>(static_cast<float>(window->alpha()))});
}

void HTWindowHidingManager::_releaseWindow(const std::shared_ptr<PWWindow>& window)
{
    TrackedWindow* tracked = _trackedWindow(window.get());
    if (!tracked)
        return;
    HTFLog("HTWindowManager is releasing window %p", address(window.get()));
    // Only a hidden window needs its alpha back. For a visible one the saved value may be out of
    // date, since setAlphaForWindow changes an uncovered window without touching the state.
    if (tracked->state->isHidden()) {
        HTFLog("HTWindowManager restoring alpha to %.f for released window %p", tracked->state->desiredAlpha(),
               address(window.get()));
        applyAlpha(*window, tracked->state->desiredAlpha());
    }
    // Erased by address and not through tracked, so the step does not rely on that pointer after
    // applyAlpha has called out to the window.
    std::erase_if(windowStateMap_, [&](const TrackedWindow& entry) { return entry.identity == window.get(); });
}

// Keeps one request per context: a second call from the same context replaces its range and reason
// and does not stack, so a single stop ends it. Contexts are compared by pointer and kept alive by
// the list until they stop. A null context counts as one context like the others.
void HTWindowHidingManager::startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
    float fromLevel, float toLevel, const std::shared_ptr<FNObject>& context, const std::string& reason)
{
    const HTWindowLevelRange range = HTWindowLevelRangeMake(fromLevel, toLevel);
    // Refused only when the end lies below the start; (5, 5) passes but covers no level. A refused
    // call changes nothing, so an earlier request of the same context stays in force.
    if (!HTWindowLevelRangeIsValid(range)) {
        HTFLog("Context %p (%@) passed an invalid window level range %@", address(context.get()),
               context ? context->className() : "nil", HTStringFromWindowLevelRange(range));
        return;
    }
    auto request = HTWindowHideRequest::hideRequestWithWindowLevelRangeReason(range, reason);
    auto found = std::find_if(hidingContextMap_.begin(), hidingContextMap_.end(),
                              [&](const auto& entry) { return entry.first == context; });
    if (found != hidingContextMap_.end()) {
        HTFLog("Context %p (%@) updating hide window request %@ -> %@", address(context.get()),
               context ? context->className() : "nil", HTStringFromWindowLevelRange(found->second->windowLevelRange()),
               HTStringFromWindowLevelRange(range));
        found->second = request;
    } else {
        hidingContextMap_.emplace_back(context, request);
    }
    _recomputeHideRange();
}

void HTWindowHidingManager::stopHidingWindowsForContext(const std::shared_ptr<FNObject>& context)
{
    auto found = std::find_if(hidingContextMap_.begin(), hidingContextMap_.end(),
                              [&](const auto& entry) { return entry.first == context; });
    const std::string className = context ? context->className() : "nil";
    // A second stop for the same context ends here, with the range and the windows left as they
    // are.
    if (found == hidingContextMap_.end()) {
        HTFLog("Stop hiding request from unknown context %p (%@) ignored", address(context.get()), className);
        return;
    }
    HTFLog("Context %p (%@) cleared.", address(context.get()), className);
    hidingContextMap_.erase(found);
    _recomputeHideRange();
}

void HTWindowHidingManager::_recomputeHideRange()
{
    // The union is rebuilt from nothing, as one request cannot be subtracted from a finished
    // union. With (0, 10) and (20, 30) asked, the range is (0, 30) and a window at level 15 is
    // hidden too. Once the second request ends, the range is (0, 10) and that window shows again.
    // With no requests it stays empty.
    HTWindowLevelRange range = HTWindowLevelRangeEmpty();
    for (const auto& [context, request] : hidingContextMap_)
        range = HTWindowLevelRangeUnion(range, request->windowLevelRange());
    hideRange_ = range;
    _adjustWindowsForActiveHideRange();
}

// The level is read from the window at each call, so a window that changed level is judged by its
// new one the next time a walk or an alpha change asks.
bool HTWindowHidingManager::_isCovered(const PWWindow& window) const
{
    return !hidingContextMap_.empty() &&
           HTWindowLevelRangeContainsLevel(hideRange_, static_cast<float>(window.windowLevel()));
}

void HTWindowHidingManager::_adjustWindowsForActiveHideRange()
{
    PWWindow::_synchronizeDrawing();
    _dropDeadWindows();
    // Walks a copy, because applyAlpha calls into window code that may lead back here and change
    // windowStateMap_. The copied entries share their state objects with the originals, so what is
    // set on them lasts.
    for (const TrackedWindow& tracked : std::vector<TrackedWindow>(windowStateMap_)) {
        auto window = tracked.window.lock();
        if (!window)
            continue;
        const bool covered = _isCovered(*window);
        // Acts only when a window crosses into or out of the range. A window at alpha 0.8 has 0.8
        // saved and then goes to 0; a later walk that still covers it skips it, as saving again
        // would replace 0.8 with 0. For the same reason the alpha is read before it is changed.
        if (covered && !tracked.state->isHidden()) {
            tracked.state->setDesiredAlpha(static_cast<float>(window->alpha()));
            tracked.state->setHidden(true);
            applyAlpha(*window, 0);
        } else if (!covered && tracked.state->isHidden()) {
            tracked.state->setHidden(false);
            // Gives back the value saved at hiding, or the one setAlphaForWindow stored in the
            // meantime.
            applyAlpha(*window, tracked.state->desiredAlpha());
        }
    }
    _adjustKeyboard();
}

// The keyboard has no entry in windowStateMap_, so the level of its scene is tested against the
// range in place of a window's level. Without a monitor or a scene there is nothing to hide.
void HTWindowHidingManager::_adjustKeyboard()
{
    auto scene = keyboardMonitor_ ? keyboardMonitor_->scene() : nullptr;
    if (!scene)
        return;
    auto hostManager = scene->contextHostManager();
    const float level = static_cast<float>(scene->settings()->level());
    if (!hidingContextMap_.empty() && HTWindowLevelRangeContainsLevel(hideRange_, level)) {
        hostManager->enableHostingForRequesterPriority(kKeyboardHostRequester, 3);
        // The scene has to be hosted under this requester before its host view is asked for. The
        // view is hidden before it joins the main display's window, so the keyboard does not show
        // there.
        auto hostView = hostManager->hostViewForRequester(kKeyboardHostRequester);
        hostView->setHidden(true);
        if (auto sceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager())
            if (auto window = sceneManager->layoutController()->view()->window())
                window->addSubview(hostView);
    } else {
        // Also reached on walks where the keyboard was not being hosted for this manager.
        hostManager->disableHostingForRequester(kKeyboardHostRequester);
    }
}

void HTWindowHidingManager::sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
    SHSceneMonitor& monitor, const std::shared_ptr<SHSSettingsDiff>&, const std::shared_ptr<SHSceneSettings>& previous)
{
    auto scene = monitor.scene();
    if (!scene || !previous)
        return;
    // Of the keyboard's settings only the level decides whether it is covered, so other changes
    // are ignored, as is a level change while no context asks for hiding.
    if (scene->settings()->level() != previous->level() && !hidingContextMap_.empty())
        _adjustWindowsForActiveHideRange();
}

// For a covered window the new alpha is only stored. Setting 0.5 on a window that is hidden leaves
// it at 0 on screen, and it comes back at 0.5 when the hiding ends. An uncovered window takes the
// value at once.
void HTWindowHidingManager::setAlphaForWindow(double alpha, const std::shared_ptr<PWWindow>& window)
{
    if (!window)
        return;
    if (TrackedWindow* tracked = _trackedWindow(window.get())) {
        if (_isCovered(*window))
            tracked->state->setDesiredAlpha(static_cast<float>(alpha));
        else
            applyAlpha(*window, alpha);
        return;
    }
    // There is no state to keep the value in, so it goes straight to the window.
    HTFLog("HTWindowManager changing alpha for an untracked window. It may be untracked if the alpha change occurred "
           "while it was still hidden.");
    applyAlpha(*window, alpha);
}

std::string HTWindowHidingManager::dumpHidingState() const
{
    // OFF stands for the empty range, which is what _recomputeHideRange leaves when no requests
    // remain.
    std::string text = FNFormat("Active hide range is: %@\n", HTWindowLevelRangeIsValid(hideRange_)
                                                                  ? HTStringFromWindowLevelRange(hideRange_)
                                                                  : std::string("OFF"));
    text += "These are our active hide requests:\n";
    for (const auto& [context, request] : hidingContextMap_)
        text += FNFormat("Context %p (%@): %@\n", address(context.get()), context ? context->className() : "nil",
                         request);
    return text;
}

std::string HTWindowHidingManager::dumpKnownWindows() const
{
    std::string text = "These are our known windows:\n";
    std::vector<const PWWindow*> known;
    // This method is const, so entries of dead windows are skipped here and not dropped.
    for (const TrackedWindow& tracked : windowStateMap_)
        if (auto window = tracked.window.lock()) {
            known.push_back(window.get());
            text += FNFormat("Window %p [%@]: %@\n", address(window.get()), window->className(), tracked.state);
        }
    std::vector<std::shared_ptr<PWWindow>> others;
    // Collects the visible windows missing from the tracked list, compared by address. Those on
    // other screens are filtered out when the text is written.
    for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true))
        if (std::find(known.begin(), known.end(), window.get()) == known.end())
            others.push_back(window);
    if (!others.empty()) {
        text += "There are additional Paneworks windows that we don't know about:\n";
        for (const auto& window : others)
            if (window->screen() == PWScreen::mainScreen())
                text += FNFormat("%p: %@ (%@)\n", address(window.get()), window->className(),
                                 std::dynamic_pointer_cast<HTWindow>(window) ? "HTWindow" : "NOT an HTWindow");
    }
    return text;
}

// Called through holdSource_, it names the reason and the context's class for each request, so
// that a context which keeps windows hidden can be found.
void HTWindowHidingManager::_reportHolds(FNHoldReport& report) const
{
    for (const auto& [context, request] : hidingContextMap_)
        report.add("windows hidden", request->reason(), context ? context->className() : "nil");
}
