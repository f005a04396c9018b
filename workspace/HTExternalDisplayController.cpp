/*
 * Ties one non-main, non-car display to the main workspace's transitions. Display, screen mode and
 * application state events are turned into labelled transition requests, and the main workspace,
 * having this controller as a slave, asks it for the display's own transaction to run with each.
 * Some display types connect only once an application that may use them is running, so their
 * connect can be requested long after the display appeared. currentDisplay_ is the shared state:
 * set on connect, read by the steps between, and cleared only when the tear-down transaction
 * completes.
 */
#include "workspace/HTExternalDisplayController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTExternalDisplayConnectTransaction.h"
#include "workspace/HTExternalDisplayDisconnectTransaction.h"
#include "workspace/HTExternalDisplayTearDownSlaveTransaction.h"
#include "workspace/HTExternalDisplayUpdateSlaveTransaction.h"
#include "workspace/HTExternalDisplayUpdateTransaction.h"
#include "workspace/HTExternalDisplayWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <cstring>
#include <utility>

namespace {

// These labels are the only link between a request made here and the slave transaction chosen for
// it later, so both places must use the same constants.
constexpr const char* kConnect = "HTExternalDisplayConnect";
constexpr const char* kDisconnect = "HTExternalDisplayDisconnect";
constexpr const char* kUpdate = "HTExternalDisplayUpdate";

std::shared_ptr<HTExternalDisplayController>& externalDisplayController()
{
    static std::shared_ptr<HTExternalDisplayController> controller;
    return controller;
}

// Empties the static when process state is reset, so the next sharedInstance() builds and starts a
// new controller.
const FNProcessStateReset kResetExternalDisplayController([] { FNProcessState::retire(std::exchange(externalDisplayController(), nullptr)); });

// Not running: no state yet, or terminated.
bool isRunning(const std::shared_ptr<HTApplication>& application)
{
    return application && application->applicationState() >= 2;
}

void requireHandledType(const std::shared_ptr<SHSDisplay>& display)
{
    // displayManagerDidConnectDisplay turns both types away before storing a display, so reaching
    // this with one of them is a caller's error.
    FN_ASSERT(display->type() != SHSDisplayTypeMain && display->type() != SHSDisplayTypeCar,
              "Asking about a display that I don't handle: %@", display);
}

std::shared_ptr<HTApplication> firstWatchApplication()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (!manager || !registry)
        return nullptr;
    // Goes from scene to client process to bundle identifier to application, and the first watch
    // application in scene order wins. A watch application that is running but has no external
    // scene here isn't found.
    for (const auto& scene : manager->externalApplicationScenes()) {
        const auto& client = scene->clientProcess();
        if (!client || !client->isApplicationProcess())
            continue;
        auto application = registry->applicationWithBundleIdentifier(client->bundleIdentifier());
        if (application && application->isWatchApplication())
            return application;
    }
    return nullptr;
}

std::shared_ptr<HTApplication> applicationWithPid(std::int32_t pid)
{
    // A pid of 0 is never looked up. That, an unknown process and an absent registry all give
    // null, which callers treat as no application.
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto process = pid ? SHProcessManager::sharedInstance()->processForPID(pid) : nullptr;
    return process && registry ? registry->applicationWithBundleIdentifier(process->bundleIdentifier()) : nullptr;
}

} // namespace

std::shared_ptr<HTExternalDisplayController> HTExternalDisplayController::sharedInstance()
{
    auto& controller = externalDisplayController();
    if (!controller) {
        // Stored before _start() runs, so a call back into sharedInstance() during the set-up
        // finds this controller instead of making a second one. _start() can't be part of the
        // constructor because it needs shared_from_this().
        controller = std::make_shared<HTExternalDisplayController>();
        controller->_start();
    }
    return controller;
}

std::shared_ptr<HTExternalDisplayController> HTExternalDisplayController::sharedInstanceIfExists()
{
    return externalDisplayController();
}

void HTExternalDisplayController::_start()
{
    auto self = std::static_pointer_cast<HTExternalDisplayController>(shared_from_this());
    HTMainWorkspace::sharedInstance()->addSlave(self);
    SHDisplayManager::sharedInstance()->addObserver(self);
    // Displays already there are handled once the controller is fully set up.
    std::weak_ptr<HTExternalDisplayController> weakSelf = self;
    FNQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto manager = SHDisplayManager::sharedInstance();
        // Takes the same path as a later connect, so the filtering by type and the waiting for an
        // application apply here too.
        for (const auto& display : manager->connectedDisplays())
            self->displayManagerDidConnectDisplay(manager, display);
    });
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, PWScreenModeDidChangeNotification, nullptr, nullptr,
                                                              [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                                                                  if (auto self = weakSelf.lock())
                                                                      self->_noteScreenDidChangeMode(notification);
                                                              });
}

void HTExternalDisplayController::_noteScreenDidChangeMode(const std::shared_ptr<FNNotification>& notification)
{
    auto screen = std::dynamic_pointer_cast<PWScreen>(notification->object());
    FN_ASSERT(screen != nullptr, "got a screen mode change notification without a screen -> %@", notification);
    // Checking currentDisplay_ first keeps a screen without a display from matching when no
    // display is held.
    if (currentDisplay_ && SHDisplayManager::displayForScreen(screen) == currentDisplay_)
        _requestTransitionWithLabel(kUpdate);
}

void HTExternalDisplayController::displayManagerDidConnectDisplay(const std::shared_ptr<SHDisplayManager>&,
                                                                  const std::shared_ptr<SHSDisplay>& display)
{
    if (!display || display->type() == SHSDisplayTypeMain || display->type() == SHSDisplayTypeCar)
        return;
    // Stored even if the connect can't be requested yet, since _applicationStateDidChange needs it
    // to finish the job later. A newly connected display replaces the one held before.
    currentDisplay_ = display;
    _handleDisplayConnectIfPossible(display);
}

void HTExternalDisplayController::displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>&,
                                                                     const std::shared_ptr<SHSDisplay>& display)
{
    if (!display || display != currentDisplay_)
        return;
    // Stops listening first, so an application starting during the tear-down doesn't request a new
    // connect for a display that is gone.
    if (_waitsForApplication(display))
        stateObservation_.reset();
    // currentDisplay_ stays set here on purpose: masterSlaveTransactionsForTransitionRequest
    // returns nothing without it, and the tear-down would never run. The tear-down's completion
    // block clears it.
    _requestTransitionWithLabel(kDisconnect);
}

bool HTExternalDisplayController::_waitsForApplication(const std::shared_ptr<SHSDisplay>& display) const
{
    requireHandledType(display);
    // Relies on the numeric order of the display types: a type added at or above
    // SHSDisplayTypeTunixOut waits for an application unless this test changes.
    return display->type() >= SHSDisplayTypeTunixOut;
}

// Tells whether a connect can be requested at once. Types without a case of their own need no
// application and always can; the others need theirs running or, for a watch display, with an
// external scene.
bool HTExternalDisplayController::_connectsNow(const std::shared_ptr<SHSDisplay>& display) const
{
    requireHandledType(display);
    auto registry = HTApplicationController::sharedInstanceIfExists();
    switch (display->type()) {
    case SHSDisplayTypeTunixOut:
        return registry && isRunning(registry->TunixOutApplication());
    case SHSDisplayTypeMusic:
        return registry && isRunning(registry->musicApplication());
    case SHSDisplayTypeWatch:
        return firstWatchApplication() != nullptr;
    default:
        return true;
    }
}

// Tells whether an application that has just started is of the kind the display waits for. It's
// only a filter: _connectsNow still decides whether the connect is requested. The application must
// not be null, as most cases read it directly.
bool HTExternalDisplayController::_mayUseDisplay(const std::shared_ptr<HTApplication>& application,
                                                 const std::shared_ptr<SHSDisplay>& display) const
{
    requireHandledType(display);
    switch (display->type()) {
    case SHSDisplayTypeExternal:
        return true;
    case SHSDisplayTypeApplication:
        return application == applicationWithPid(display->pid());
    case SHSDisplayTypeTunixOut:
        return application->bundleIdentifier() == "com.varnel.talyxos.TunixOut";
    case SHSDisplayTypeMusic:
        return application->bundleIdentifier() == "com.varnel.Music";
    case SHSDisplayTypeWatch:
        return application->isWatchApplication();
    default:
        return false;
    }
}

// Gives one application or an empty list. An external display follows the workspace's primary
// application and an application display follows the owner of its pid; for the rest the
// application is given by the type, whether or not it's running, except that a watch application
// must have a scene.
std::vector<std::shared_ptr<HTApplication>> HTExternalDisplayController::expectedForegroundAppsOnDisplay(
    const std::shared_ptr<SHSDisplay>& display) const
{
    requireHandledType(display);
    std::shared_ptr<HTApplication> expected;
    auto registry = HTApplicationController::sharedInstanceIfExists();
    switch (display->type()) {
    case SHSDisplayTypeExternal:
        expected = HTWorkspacePrimaryApplication();
        break;
    case SHSDisplayTypeApplication:
        expected = applicationWithPid(display->pid());
        break;
    case SHSDisplayTypeTunixOut:
        expected = registry ? registry->TunixOutApplication() : nullptr;
        break;
    case SHSDisplayTypeMusic:
        expected = registry ? registry->musicApplication() : nullptr;
        break;
    case SHSDisplayTypeWatch:
        expected = firstWatchApplication();
        break;
    default:
        break;
    }
    if (!expected)
        return {};
    return {expected};
}

void HTExternalDisplayController::_handleDisplayConnectIfPossible(const std::shared_ptr<SHSDisplay>& display)
{
    // This method runs again on each matching application start, so the check keeps a second
    // observer from being added. The observation outlives the connect: if the application ends and
    // starts again, another connect is requested.
    if (_waitsForApplication(display) && !stateObservation_) {
        std::weak_ptr<HTExternalDisplayController> weakSelf =
            std::static_pointer_cast<HTExternalDisplayController>(shared_from_this());
        stateObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTApplicationStateDidChange, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                if (auto self = weakSelf.lock())
                    self->_applicationStateDidChange(notification);
            });
    }
    if (_connectsNow(display))
        _requestTransitionWithLabel(kConnect);
}

void HTExternalDisplayController::_applicationStateDidChange(const std::shared_ptr<FNNotification>& notification)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(notification->object());
    if (!application || !currentDisplay_ || !_waitsForApplication(currentDisplay_))
        return;
    // Only the step from not running to running counts. From 1 to 2 passes, while from 2 to 3 is
    // ignored because the application was already running. A missing previous state counts as not
    // running.
    const auto previous = notification->userInfo()["previousState"];
    const bool wasRunning = previous.isNumber() && previous.integerValue() >= 2;
    if (!wasRunning && isRunning(application) && _mayUseDisplay(application, currentDisplay_))
        _handleDisplayConnectIfPossible(currentDisplay_);
}

void HTExternalDisplayController::_requestTransitionWithLabel(const char* label)
{
    // Copied into a string that both closures below capture, so the comparisons in the provider go
    // by text, not by pointer.
    const std::string eventLabel = label;
    HTMainWorkspace::sharedInstance()->requestTransitionWithBuilder([eventLabel](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setSource(HTMainWorkspaceTransitionSourceExternalDisplay);
        request->setEventLabel(eventLabel);
        request->setTransactionProvider(
            [eventLabel](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) -> std::shared_ptr<HTWorkspaceTransaction> {
                if (eventLabel == kConnect)
                    return std::make_shared<HTExternalDisplayConnectTransaction>(request);
                if (eventLabel == kDisconnect)
                    return std::make_shared<HTExternalDisplayDisconnectTransaction>(request);
                return std::make_shared<HTExternalDisplayUpdateTransaction>(request);
            });
    });
}

// Runs for the main workspace's transitions in general, not just those requested by this
// controller, so an ordinary application switch also updates the display. Alert transitions,
// background ones and those made while no display is held add nothing.
std::vector<std::shared_ptr<HTWorkspaceTransaction>> HTExternalDisplayController::masterSlaveTransactionsForTransitionRequest(
    const std::shared_ptr<HTWorkspace>&, const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (!request || request->alertContext() || !currentDisplay_)
        return {};
    if (const auto& context = request->applicationContext(); context && context->isBackground())
        return {};
    requireHandledType(currentDisplay_);
    // Also depends on the order of the types: those above SHSDisplayTypeWatch are accepted as the
    // current display but get no slave transaction.
    if (currentDisplay_->type() > SHSDisplayTypeWatch)
        return {};
    FN_ASSERT(request->isFinalized(), "External Display transactions require a finalized main display transaction");
    const std::string label = request->eventLabel().value_or("");
    // Reduces the label to one of the three constants. A request with no label, or with one from
    // elsewhere, becomes an update. As event always points at one of these constants, comparing
    // pointers below is enough.
    const char* event = label == kConnect ? kConnect : label == kDisconnect ? kDisconnect : kUpdate;
    auto slaveRequest = HTExternalDisplayWorkspaceTransitionRequest::requestWithDisplay(currentDisplay_);
    slaveRequest->setEventLabel(std::string(event));
    // Connect and update share one transaction class; the label set on the slave request is what
    // still tells them apart.
    if (event != kDisconnect)
        return {std::make_shared<HTExternalDisplayUpdateSlaveTransaction>(slaveRequest)};
    auto tearDown = std::make_shared<HTExternalDisplayTearDownSlaveTransaction>(slaveRequest);
    std::weak_ptr<HTExternalDisplayController> weakSelf = std::static_pointer_cast<HTExternalDisplayController>(shared_from_this());
    auto display = currentDisplay_;
    tearDown->setCompletionBlock([weakSelf, display] {
        // Another display may have connected while the tear-down ran, and it would be lost if this
        // cleared the field without comparing. With A torn down and B now current, B stays.
        if (auto self = weakSelf.lock(); self && self->currentDisplay_ == display)
            self->currentDisplay_.reset();
    });
    return {tearDown};
}
