#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTAlertItem;
class HTApplication;
class HTBestAppSuggestion;
class HTLockScreenActionContext;
class POAction;
class POBulletin;

// Builds the action context of each kind of lock-screen source (a bulletin, an alert item, a widget
// request, a continued activity), with the labels and flags fixed per kind.
class HTLockScreenActionContextFactory : public FNObject {
public:
    static std::shared_ptr<HTLockScreenActionContextFactory> sharedInstance();

    // Nothing when the bulletin has no block for the action.
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
        const std::shared_ptr<POBulletin>& bulletin, const std::shared_ptr<POAction>& action, int origin,
        bool pluginActionsAllowed, const std::shared_ptr<FNObject>& context, std::function<void()> completion) const;
    // The same for the bulletin's default action, with no context and no completion.
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(
        const std::shared_ptr<POBulletin>& bulletin, int origin, bool pluginActionsAllowed) const;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForAlertItem(const std::shared_ptr<HTAlertItem>& item) const;
    // A pass card's and a snoozed alarm's rows unlock into the home screen (no pass or alarm
    // screen opens yet); a card also needs no item to be shown again.
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForCardItem(const std::shared_ptr<FNObject>& cardItem) const;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForSnoozedAlarmItem(const std::shared_ptr<FNObject>& item) const;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForWidgetRequest(std::function<void()> request) const;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForActivityBlock(std::function<void()> block) const;
    // Activates the application with one continued-activity action.
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContextForCarryoverAppWithUniqueIdentifierAndActivityTypeIdentifierAppSuggestion(
        const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& uniqueIdentifier,
        const std::optional<std::string>& activityTypeIdentifier,
        const std::shared_ptr<HTBestAppSuggestion>& appSuggestion) const;
};
