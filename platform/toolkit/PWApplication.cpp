/*
 * Holds the process's application object and ties it to system events. _finishLaunching registers
 * observers that turn notifications about defaults, clock, time zone and cancelled touches into
 * calls on the application, its delegate or the windows, and then tells the delegate of the
 * launch; it needs the application to be owned by a shared pointer already. Changes of status bar
 * orientation are stored first and then passed to the bar's window and the popped-up views. State
 * kept in function statics is put back by process-state resets.
 */
#include "toolkit/PWApplication.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimeZone.h"
#include "keelson/KLSHIDServices.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// Asked for hundreds of times a launch, from any thread: a load, not a lock.
std::atomic<std::shared_ptr<PWApplication>>& sharedStorage()
{
    // A function-local static is built on first use, so code running during static initialisation
    // elsewhere can already ask for it.
    static std::atomic<std::shared_ptr<PWApplication>> application;
    return application;
}

int& layoutDirectionStorage()
{
    static int direction = 0;
    return direction;
}

const FNProcessStateReset kResetLayoutDirection([] { layoutDirectionStorage() = 0; });

const FNProcessStateReset kResetSharedApplication([] {
    // Retiring comes first because it looks the application up through the shared slot, which the
    // next line empties.
    FNProcessState::retire(PWApplication::sharedApplication());
    PWApplication::setSharedApplication(nullptr);
});

} // namespace

std::shared_ptr<PWApplication> PWApplication::sharedApplication()
{
    // Acquire pairs with the release in setSharedApplication: a thread that sees the new pointer
    // also sees the writes made to the object before it was published.
    return sharedStorage().load(std::memory_order_acquire);
}

void PWApplication::setSharedApplication(std::shared_ptr<PWApplication> application)
{
    sharedStorage().store(std::move(application), std::memory_order_release);
}

PWApplication::~PWApplication() = default;

std::shared_ptr<PWWindow> PWApplication::statusBarWindow()
{
    return PWStatusBarWindow::sharedStatusBarWindow();
}

void PWApplication::_turnWindowsWithStatusBar() const
{
    // Turning makes do without the status bar's window when there is none, unlike statusBar(),
    // which asks for the window outright.
    if (auto window = PWStatusBarWindow::sharedStatusBarWindowIfExists())
        window->setOrientation(statusBarOrientation_);
    PWModalView::_layOutPoppedUpViewsForInterfaceOrientation();
}

void PWApplication::_setStatusBarOrientationAnimated(int orientation, bool animated)
{
    // Compared before the new value is stored; afterwards the two would always be equal and
    // nothing would animate.
    const bool turns = orientation != statusBarOrientation_;
    statusBarOrientation_ = orientation;
    // An unchanged orientation still goes through the layout, just without animation.
    if (!animated || !turns) {
        _turnWindowsWithStatusBar();
        return;
    }
    // The bar swings round with the interface, over the windows' rotation time (the block runs now).
    PWView::animateWithDurationAnimations(windowRotationDuration(), [this] { _turnWindowsWithStatusBar(); });
}

std::shared_ptr<PWStatusBar> PWApplication::statusBar()
{
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    // Unhides a window only the first time it is handed out, so a later call does not undo
    // someone's hiding it. If the shared window is replaced, the weak pointer no longer matches
    // and the new one is shown once.
    if (shownStatusBarWindow_.lock() != window) {
        shownStatusBarWindow_ = window;
        window->setHidden(false);
    }
    return window->statusBar();
}

int PWApplication::userInterfaceLayoutDirection() { return layoutDirectionStorage(); }

void PWApplication::setUserInterfaceLayoutDirection(int direction) { layoutDirectionStorage() = direction; }

void PWApplication::_finishLaunching()
{
    auto self = std::static_pointer_cast<PWApplication>(shared_from_this());
    // The blocks below hold the application weakly, so a registration does not keep it alive, and
    // a notification that comes after it is gone does nothing.
    std::weak_ptr<PWApplication> weakSelf = self;
    const std::string domain = FNUserDefaults::standardUserDefaults()->domain();
    defaultsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        FNUserDefaultsDidChangeNotification, nullptr, FNQueue::main(),
        [weakSelf, domain](const std::shared_ptr<FNNotification>& notification) {
            auto application = weakSelf.lock();
            auto defaults = FNDynamicCast<FNUserDefaults>(notification->object());
            // Changes in other defaults domains are dropped; only keys of the domain that was
            // standard at launch reach userDefaultsDidChange.
            if (!application || !defaults || defaults->domain() != domain)
                return;
            const FNValue& keys = notification->userInfo()[FNUserDefaultsChangedKeysKey];
            if (const FNValue::Array* array = keys.asArray())
                for (const FNValue& key : *array)
                    application->userDefaultsDidChange(key.stringValue());
        });
    // One block serves both the clock and the time zone, so the delegate gets the same call for
    // either and cannot tell them apart.
    auto significantTimeChange = [weakSelf](const std::shared_ptr<FNNotification>&) {
        auto application = weakSelf.lock();
        if (auto delegate = application ? application->delegate() : nullptr)
            delegate->applicationSignificantTimeChange(application);
    };
    auto center = FNNotificationCenter::defaultCenter();
    clockObservation_ =
        center->addObserverForName(FNSystemClockDidChangeNotification, nullptr, FNQueue::main(), significantTimeChange);
    timeZoneObservation_ =
        center->addObserverForName(FNSystemTimeZoneDidChangeNotification, nullptr, FNQueue::main(), significantTimeChange);
    // The notification says whether touches are cancelled on all displays; _cancelAllTouches
    // passes true for the same flag.
    touchCancellationObservation_ = center->addObserverForName(
        KLSHIDServicesTouchesCancelledNotification, nullptr, FNQueue::main(), [](const std::shared_ptr<FNNotification>& notification) {
            PWWindow::_cancelTouchesInProgressOnAllScreens(
                notification->userInfo()[KLSHIDServicesTouchesCancelledOnAllDisplaysKey].boolValue());
        });
    // The delegate comes last, so the observers are already in place for anything its launch code
    // changes, such as a default.
    if (auto delegate = this->delegate())
        delegate->applicationDidFinishLaunching(self);
}

void PWApplication::_cancelAllTouches()
{
    PWWindow::_cancelTouchesInProgressOnAllScreens(true);
}

void PWApplication::_terminate()
{
    auto self = std::static_pointer_cast<PWApplication>(shared_from_this());
    // Only tells the delegate; ending the process is not done here.
    if (auto delegate = this->delegate())
        delegate->applicationWillTerminate(self);
}

bool PWApplication::userInterfaceLayoutDirectionIsRightToLeft()
{
    // Reads the global default alone; the direction set through setUserInterfaceLayoutDirection
    // has no bearing on it.
    return FNUserDefaults::globalDomain()->boolForKey("ForceRightToLeftLayoutDirection");
}

namespace {

std::atomic<bool>& protectedDataAvailable()
{
    static std::atomic<bool> available{true};
    // Registered on the first call along with the flag itself, so a reset puts the flag back to
    // its starting value, true.
    static const FNProcessStateReset kResetAvailable([] { available.store(true); });
    return available;
}

} // namespace

bool PWApplication::isRunningInStoreDemoMode()
{
    return DQGetBoolAnswer("store-demo-mode");
}

bool PWApplication::isProtectedDataAvailable()
{
    return protectedDataAvailable().load();
}

// The result tells whether the state could be determined, the out parameter whether there is
// anything to restore. No file gives true and false, an empty dictionary the same, a dictionary
// with entries true and true; an empty container path or an unreadable file gives false. The out
// parameter may be null.
bool PWApplication::_checkApplicationRestorationState(const std::string& bundleIdentifier, const std::string& dataContainerPath,
                                                      bool* hasRestorableState)
{
    // Cleared up front so that each early return leaves it false.
    if (hasRestorableState)
        *hasRestorableState = false;
    if (dataContainerPath.empty())
        return false;
    const std::string path = FNPathByAppendingComponent(dataContainerPath, "Library/Restoration/State.plist");
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return true;
    std::string error;
    const auto archive = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    if (!archive || !archive->isDictionary()) {
        FNLog("Restoration state of %@ could not be read: %@", FNLogQuoted(bundleIdentifier), archive ? std::string("not a dictionary") : error);
        return false;
    }
    if (hasRestorableState)
        *hasRestorableState = archive->count() > 0;
    return true;
}

void PWApplication::_setProtectedDataAvailable(bool available)
{
    // The exchange sets the flag and yields the old value in one step, so only a change from false
    // to true posts. From the initial true, setting true posts nothing, false posts nothing, and
    // the next true posts once.
    if (protectedDataAvailable().exchange(available) == available || !available)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(PWApplicationProtectedDataDidBecomeAvailable, nullptr);
}

namespace {
// The media service's play-or-pause command, whichever applies.
constexpr unsigned kTogglePlayPauseCommand = 2;
} // namespace

void PWApplication::headsetButtonDown()
{
    headsetButtonIsDown_ = true;
}

void PWApplication::headsetButtonUp()
{
    // Reads and clears the flag together: a release without a press is ignored, and a second
    // release after one press sends no second command.
    if (!std::exchange(headsetButtonIsDown_, false))
        return;
    if (!MQMediaLinkSendCommand(kTogglePlayPauseCommand, FNValue()))
        FNLog("Nothing playing takes the headset click");
}
