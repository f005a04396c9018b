#include "lockscreen/HTLockScreenActionContextFactory.h"

#include "foundation/FNBundle.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSCardItem.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "managedconfig/MNProfileConnection.h"
#include "payments/PYPaymentService.h"
#include "timekeeper/ClockSyncManager.h"
#include "foundation/FNStringCompare.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTUIBulletinActions.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "workspace/HTActivityContinuationAction.h"
#include "workspace/HTWorkspaceActivation.h"

#include <vector>

namespace {

std::string actionContextFactoryString(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// A context that only unlocks and then runs the block: the fallback labels apply.
std::shared_ptr<HTLockScreenActionContext> actionContextFactoryUnlockingContext(std::function<void()> action)
{
    auto made = std::make_shared<HTMutableLockScreenActionContext>(std::nullopt, std::nullopt, std::move(action), "");
    made->setRequiresUIUnlock(true);
    made->setDeactivateAwayController(true);
    return made;
}

} // namespace

std::shared_ptr<HTLockScreenActionContextFactory> HTLockScreenActionContextFactory::sharedInstance()
{
    static const auto shared = std::make_shared<HTLockScreenActionContextFactory>();
    return shared;
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
    const std::shared_ptr<POBulletin>& bulletin, const std::shared_ptr<POAction>& requested, int origin,
    bool pluginActionsAllowed, const std::shared_ptr<FNObject>& context, std::function<void()> completion) const
{
    if (!bulletin)
        return nullptr;
    std::shared_ptr<POAction> action = requested;
    const std::shared_ptr<POAction>& defaultAction = bulletin->defaultAction();
    const bool isDefault = action && action->isEqual(defaultAction.get());
    if (!pluginActionsAllowed && isDefault && HTBulletinIsPluginAction(action))
        action = bulletin->alternateAction();
    std::function<void(bool)> block = bulletin->actionBlockForActionWithOriginContext(action, origin, context);
    if (!block)
        return nullptr;
    auto run = [block = std::move(block), completion = std::move(completion)] {
        block(false);
        if (completion)
            completion();
    };

    std::string shortLabel;
    std::string fullLabel;
    if (!bulletin->unlockActionLabel()) {
        shortLabel = actionContextFactoryString("VIEW");
        fullLabel = actionContextFactoryString("REMOTE_NOTIFICATIONS_LOCK_LABEL");
    } else {
        shortLabel = *bulletin->unlockActionLabel();
        fullLabel = bulletin->fullUnlockActionLabel()
                        ? *bulletin->fullUnlockActionLabel()
                        : FNFormat(actionContextFactoryString("AWAY_LOCK_LABEL_FORMAT"), shortLabel);
        if (!bulletin->preservesUnlockActionCase()) {
            shortLabel = FNLowercasedString(shortLabel);
            fullLabel = FNLowercasedString(fullLabel);
        }
    }
    auto made = std::make_shared<HTMutableLockScreenActionContext>(fullLabel, shortLabel, std::move(run),
                                                                   action ? action->identifier() : std::string());
    if (action) {
        const bool background = action->activationMode() == POActionActivationModeBackground;
        const bool plugin = HTBulletinIsPluginAction(action);
        made->setCanBypassPinLock(action->canBypassPinLock());
        made->setDeactivateAwayController(!background && !plugin);
        // A plug-in action that may skip the passcode runs on the lock screen.
        made->setRequiresUIUnlock(!background && !(action->canBypassPinLock() && !made->deactivateAwayController()));
        made->setRequiresAuthentication(action->isAuthenticationRequired());
    }
    made->setBulletin(bulletin);
    return made;
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(
    const std::shared_ptr<POBulletin>& bulletin, int origin, bool pluginActionsAllowed) const
{
    return lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
        bulletin, bulletin ? bulletin->defaultAction() : nullptr, origin, pluginActionsAllowed, nullptr, nullptr);
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForAlertItem(const std::shared_ptr<HTAlertItem>& item) const
{
    if (!item)
        return nullptr;
    auto made = std::make_shared<HTMutableLockScreenActionContext>(
        item->lockLabel(), item->shortLockLabel(),
        [weakItem = std::weak_ptr<HTAlertItem>(item)] {
            if (auto kept = weakItem.lock())
                kept->performUnlockAction();
        },
        "");
    made->setRequiresUIUnlock(true);
    made->setDeactivateAwayController(true);
    return made;
}

namespace {

constexpr int kCardPaymentSource = 3;

// The labels of cards and snoozed alarms: the lower-cased verb, and the format filled with it.
std::shared_ptr<HTMutableLockScreenActionContext> viewLabelledContext(std::function<void()> action)
{
    const std::string verb = FNLowercasedString(actionContextFactoryString("VIEW"));
    return std::make_shared<HTMutableLockScreenActionContext>(FNFormat(actionContextFactoryString("AWAY_LOCK_LABEL_FORMAT"), verb),
                                                              verb, std::move(action), "");
}

void performCardAction(const std::shared_ptr<HTSCardItem>& item)
{
    const FNValue& info = item->userInfo();
    if (info.isDictionary() && info["useContactlessInterface"].boolValue() &&
        PYPaymentService::contactlessInterfaceCanBePresentedFromSource(kCardPaymentSource)) {
        std::optional<std::string> pass;
        const FNValue& identifiers = info["uniqueIDs"];
        const FNValue& index = info["seedIndex"];
        if (identifiers.isArray() && index.isNumber()) {
            const long at = index.integerValue();
            const auto& list = *identifiers.asArray();
            if (at >= 0 && std::size_t(at) < list.size() && list[std::size_t(at)].isString())
                pass = list[std::size_t(at)].stringValue();
        }
        std::make_shared<PYPaymentService>()->presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
            pass, kCardPaymentSource, nullptr);
        return;
    }
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->enableLockScreenBundleWithNameActivationContext(item->bundleName(), info);
}

} // namespace

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForCardItem(const std::shared_ptr<HTSCardItem>& item) const
{
    if (!item)
        return nullptr;
    auto made = viewLabelledContext([item] { performCardAction(item); });
    const bool bypass = !item->requiresPasscode() &&
                        MNProfileConnection::sharedConnection()->effectiveBoolValueForSetting(MNFeatureCardsWhileLockedAllowed) == 1;
    made->setCanBypassPinLock(bypass);
    made->setRequiresUIUnlock(!bypass);
    return made;
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForSnoozedAlarmItem(const std::shared_ptr<HTSnoozedAlarmListItem>&) const
{
    auto made = viewLabelledContext([] {
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->applicationOpenURL(ClockSyncManager::urlForClockAppSection(1));
    });
    made->setRequiresUIUnlock(true);
    made->setDeactivateAwayController(true);
    return made;
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForWidgetRequest(std::function<void()> request) const
{
    return actionContextFactoryUnlockingContext([request = std::move(request)] {
        if (request)
            request();
    });
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForActivityBlock(std::function<void()> block) const
{
    return lockScreenActionContextForWidgetRequest(std::move(block));
}

std::shared_ptr<HTLockScreenActionContext>
HTLockScreenActionContextFactory::lockScreenActionContextForCarryoverAppWithUniqueIdentifierAndActivityTypeIdentifierAppSuggestion(
    const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& uniqueIdentifier,
    const std::optional<std::string>& activityTypeIdentifier,
    const std::shared_ptr<HTBestAppSuggestion>& appSuggestion) const
{
    return actionContextFactoryUnlockingContext([application, uniqueIdentifier, activityTypeIdentifier, appSuggestion] {
        const std::vector<std::shared_ptr<PWAction>> actions{std::make_shared<HTActivityContinuationAction>(
            uniqueIdentifier, activityTypeIdentifier, appSuggestion, HTActivityContinuationAction::LaunchSourceLockScreen)};
        HTWorkspaceActivateApplicationWithActions(application, actions, nullptr);
    });
}
