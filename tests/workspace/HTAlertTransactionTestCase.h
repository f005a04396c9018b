/*
 * Supplies the alerts, transition requests and history lookups that alert transaction tests are
 * built from. A test can pass the request from deactivation() straight to a transaction's
 * constructor and examine its decisions without running it, or call activate() to take an alert
 * through the workspace until its transitions have run. Afterwards narrated() and indexOf() search
 * the transaction's audit history by text, so the tests depend on the exact wording of those
 * lines.
 */
#pragma once

#include "support/HTTestLockScreen.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "foundation/FCNotifyCenter.h"
#include "hearthservices/HTSLockScreenNotifications.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTAlertToAlertWorkspaceTransaction.h"
#include "workspace/HTAlertToAppsWorkspaceTransaction.h"
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>

// The unlocked demo phone; alert transactions are made from the workspace's own requests and kept
// for a look at what they chose.

inline constexpr const char* kAlertTransactionsApp = "com.varnel.notes";

// An alert that brings its own animation.
class HTTestSelfAnimatingAlert : public HTAlert, public HTWorkspaceAlertAnimationProviding {
public:
    // Ignores both flags and reports success before returning, so a caller's completion runs
    // inside this call, not on a later turn of the run loop.
    void setVisibleAnimatedCompletion(bool, bool, std::function<void(bool)> completion) override
    {
        // Calling an empty std::function throws std::bad_function_call, hence the check.
        if (completion)
            completion(true);
    }
};

// An alert with a view of its own that stays stacked below another.
class HTTestStackingAlert : public HTAlert {
public:
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return true; }
    // Each call makes a new view at the origin with the requested size: 320 by 480 gives the frame
    // {0, 0, 320, 480}.
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        return std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
    }
};

// Repeats the animation override because inheriting from both alert classes above would give two
// separate HTAlert bases and make conversion to HTAlert ambiguous.
class HTTestSelfAnimatingStackingAlert : public HTTestStackingAlert, public HTWorkspaceAlertAnimationProviding {
public:
    void setVisibleAnimatedCompletion(bool, bool, std::function<void(bool)> completion) override
    {
        if (completion)
            completion(true);
    }
};

enum class HTTestAlertKind { Plain, LockScreen, Provider };

class HTAlertTransactionsTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<HTAlert> alertOfKind(HTTestAlertKind kind) const
    {
        switch (kind) {
        case HTTestAlertKind::Plain:
            return std::make_shared<HTAlert>();
        case HTTestAlertKind::LockScreen:
            return HTTestLockScreen();
        case HTTestAlertKind::Provider:
            return std::make_shared<HTTestSelfAnimatingAlert>();
        }
        // Reached only by a value outside the enumerators; each named kind returns from its case.
        return nullptr;
    }
    // A request taking the alert (its entity given the deactivation settings) away to notes, whose
    // entity has the activation settings.
    std::shared_ptr<HTMainWorkspaceTransitionRequest> deactivation(const std::shared_ptr<HTAlert>& alert,
                                                                  const std::vector<int>& activationSettings,
                                                                  const std::vector<int>& deactivationSettings, int source = 0)
    {
        // The cast is unchecked, so this relies on the workspace creating requests of the main
        // kind.
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(0));
        request->setSource(source);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto entity = HTWorkspaceApplication::entityForApplication(app(kAlertTransactionsApp));
            for (int setting : activationSettings)
                entity->setFlagForActivationSetting(GWSettingFlagYes, setting);
            context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
        });
        // The alert is not checked here; a null one goes on to entityForAlert as it is.
        request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
            auto entity = HTWorkspaceAlert::entityForAlert(alert);
            for (int setting : deactivationSettings)
                entity->setFlagForDeactivationSetting(GWSettingFlagYes, setting);
            context.setAlertToDeactivate(entity);
        });
        // The request has not been started, so a caller can still change it, for example by
        // disabling animation in its context.
        return request;
    }
    // Matches a whole history line; a line that merely contains the text does not count.
    static bool narrated(const std::shared_ptr<GWTransaction>& transaction, const std::string& line)
    {
        const auto& history = transaction->auditHistory();
        return std::find(history.begin(), history.end(), line) != history.end();
    }
    // Gives the position of the first line starting with the prefix. Without a match it gives the
    // history's size, so in a history of five lines a missing prefix yields 5 and compares as
    // later than any line found.
    static std::size_t indexOf(const std::shared_ptr<GWTransaction>& transaction, const std::string& prefix)
    {
        const auto& history = transaction->auditHistory();
        auto found = std::find_if(history.begin(), history.end(), [&](const auto& line) { return line.rfind(prefix, 0) == 0; });
        return static_cast<std::size_t>(found - history.begin());
    }
    // Brings the alert up through the workspace and returns the transaction that does it.
    template <typename T> std::shared_ptr<T> activate(const std::shared_ptr<HTAlert>& alert)
    {
        // An ASSERT macro needs a void function, so a refusal is recorded here and the rest still
        // runs.
        EXPECT_TRUE(HTWorkspaceActivateAlert(alert));
        // Fetched before the transitions run, since a finished transaction is no longer the
        // current one; the shared pointer keeps it readable afterwards. It is null if the
        // transaction is not a T.
        auto transaction = std::dynamic_pointer_cast<T>(workspace->currentTransaction());
        runTransitions();
        return transaction;
    }
};

