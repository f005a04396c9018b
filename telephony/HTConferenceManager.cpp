/*
 * Answers questions about video calls and turns the chat library's state changes into the shell's
 * own notifications. The call queries read the library's lists afresh each time, so there is no
 * cached call to go stale. The shared manager is made on first use and then started, which
 * registers it for capability, service and chat updates; the destructor takes these registrations
 * back. The blocks it registers hold it weakly, so they do not keep it alive.
 */
#include "telephony/HTConferenceManager.h"

#include "callcontrol/IQCallChat.h"
#include "device/HTBacklightController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "foundation/FNQueue.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTLockScreenManager.h"
#include "telephony/HTTelephonyManager.h"

namespace {

constexpr char kConferenceCapabilityKey[] = "vistel-capability";
constexpr char kConferenceListenerID[] = "com.varnel.hearth";
constexpr int kConferenceService = 0;

bool conferenceChatIsGoingOn(const IQCallChat& chat)
{
    // States 2, 3 and 4 count as going on; 0, 1 and 5 do not.
    return chat.state() >= 2 && chat.state() <= 4;
}

} // namespace

std::shared_ptr<HTConferenceManager> HTConferenceManager::sharedInstance()
{
    static std::shared_ptr<HTConferenceManager> shared;
    // A process-state reset empties the shared pointer before the old manager is retired, so the
    // next call makes and starts a new one.
    static const FNProcessStateReset kResetConferenceManager([] { FNProcessState::retire(std::exchange(shared, nullptr)); });
    if (!shared) {
        shared = std::make_shared<HTConferenceManager>();
        // Starting is a separate step because shared_from_this needs an owning shared_ptr, which
        // does not exist yet inside the constructor. The static is already set here, so a nested
        // sharedInstance call gets this same manager.
        shared->_start();
    }
    return shared;
}

void HTConferenceManager::_start()
{
    // The first answer is read directly; the update block below reads it again at each reported
    // change.
    hasVistelCapability_ = DQGetBoolAnswer(kConferenceCapabilityKey);
    std::weak_ptr<HTConferenceManager> weakSelf = std::static_pointer_cast<HTConferenceManager>(shared_from_this());
    capabilityUpdateToken_ = DQRegisterForUpdates({kConferenceCapabilityKey}, FNQueue::main(), [weakSelf](const std::string&) {
        if (auto manager = weakSelf.lock())
            manager->hasVistelCapability_ = DQGetBoolAnswer(kConferenceCapabilityKey);
    });
    VXCServiceAvailabilityCenter::sharedInstance()->addListenerIDForService(kConferenceListenerID, kConferenceService);
    // The observations are kept because the destructor has to cancel each of them.
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        IQCallChatStateChangedNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>& note) {
            if (auto manager = weakSelf.lock())
                manager->_vistelStateChanged(note);
        }));
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        VistelDeviceCapabilityChangedNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto manager = weakSelf.lock())
                manager->_vistelCapabilityChanged();
        }));
    auto controller = IQCallController::sharedInstance();
    // The manager is added as a delegate before the setup, so it is already in place while the
    // setup runs.
    controller->addDelegateQueue(std::static_pointer_cast<HTConferenceManager>(shared_from_this()), FNQueue::main());
    controller->setupIQCallController();
}

void HTConferenceManager::_vistelCapabilityChanged()
{
    // Only the controller is set up again here; the capability flag is refreshed by the property
    // update block in _start.
    IQCallController::sharedInstance()->setupIQCallController();
}

HTConferenceManager::~HTConferenceManager()
{
    // The token starts at 0, so a manager that never registered has nothing to cancel.
    if (capabilityUpdateToken_ > 0)
        DQCancelUpdates(capabilityUpdateToken_);
    VXCServiceAvailabilityCenter::sharedInstance()->removeListenerIDForService(kConferenceListenerID, kConferenceService);
    for (const auto& observation : observations_)
        observation->cancel();
}

bool HTConferenceManager::vistelIsAvailable() const
{
    // Only the answer 1 counts as available; every other value gives false.
    return VXCServiceAvailabilityCenter::sharedInstance()->availabilityForListenerIDForService(kConferenceListenerID,
                                                                                               kConferenceService) == 1;
}

std::shared_ptr<IQCallChat> HTConferenceManager::incomingVistelCall() const
{
    for (const auto& chat : IQCallChat::incomingInvitations()) {
        // Audio invitations are passed over, and the first video one in the list is returned.
        if (chat->isVideo())
            return chat;
    }
    return nullptr;
}

std::shared_ptr<IQCallChat> HTConferenceManager::activeVistelCall() const
{
    for (const auto& chat : IQCallChat::chatList()) {
        if (chat->isVideo() && conferenceChatIsGoingOn(*chat))
            return chat;
    }
    return nullptr;
}

std::shared_ptr<IQCallChat> HTConferenceManager::currentVistelCall() const
{
    auto active = activeVistelCall();
    // A call going on comes before a ringing one, so with both present endVistel ends the active
    // call and leaves the invitation.
    return active ? active : incomingVistelCall();
}

void HTConferenceManager::endVistel()
{
    if (auto chat = currentVistelCall())
        chat->endChat();
}

void HTConferenceManager::_vistelStateChanged(const std::shared_ptr<FNNotification>& notification)
{
    auto chat = currentVistelCall();
    // A chat that has just reached state 5 no longer passes the 2 to 4 test, so with no other
    // video call it can be had only from the notification.
    if (!chat && notification)
        chat = std::dynamic_pointer_cast<IQCallChat>(notification->object());
    if (!chat || !chat->isVideo())
        return;
    auto self = std::static_pointer_cast<HTConferenceManager>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    if (chat->state() == 0 || chat->state() == 5) {
        // Both lookups take only what already exists. A missing telephony manager counts as no
        // telephone call, while a missing lock screen manager means nothing is posted.
        auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
        if (!(telephony && telephony->inCall()) && lockScreen && lockScreen->isUILocked())
            center->postNotificationName(HTLockScreenVistelCallUINeedsUpdateNotification, self);
    }
    // From here on the steps run for every video chat change that gets this far, not only for
    // states 0 and 5.
    HTPostActiveCallStateChanged();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
    center->postNotificationName(HTVistelStateChangedNotification, self);
}
