#pragma once

#include "alerts/HTAlert.h"
#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "login/HTLogoutProgressDataSource.h"
#include "usermanagement/UZCriticalUserSwitchStakeholder.h"
#include "usermanagement/UZUser.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class FNNotificationObservation;
class HTApplication;
class HTLogoutProgressAlertViewController;
class HTPolicyAggregator;
class UZUser;
class UZUserManager;

inline constexpr const char* HTUserSessionControllerErrorDomain = "HTUserSessionControllerDomain";

// The shell's view of a shared device's session (who is logged in, whether this is the login
// window's session, whether the user may log out) and the logout: it asks the user manager to
// switch to the login user, holds the switch back while the running applications exit, shows the
// logout progress alert, and leaves a frozen overlay on screen while the shell relaunches.
class HTUserSessionController : public FNObject,
                                public HTLogoutProgressDataSource,
                                public HTAlertObserver,
                                public UZCriticalUserSwitchStakeholder {
public:
    HTUserSessionController();
    explicit HTUserSessionController(std::shared_ptr<UZUserManager> userManager);
    ~HTUserSessionController() override;
    // Registers with the user manager once the controller is shared.
    static std::shared_ptr<HTUserSessionController> withUserManager(std::shared_ptr<UZUserManager> userManager);

    std::shared_ptr<UZUser> user() const;
    bool isMultiUserSupported() const;
    bool isLoginSession() const;
    // 0 when the device is not shared, else 1 for a permanent account and 2 for an ephemeral one.
    int sessionType() const;
    bool canLogout();
    bool isLoggingOut() const { return loggingOut_; }
    void setLoggingOut(bool loggingOut) { loggingOut_ = loggingOut; }
    std::shared_ptr<HTPolicyAggregator> policyAggregator();
    std::shared_ptr<HTPolicyAggregator> _policyAggregator() const { return lazyPolicyAggregator_; }
    void _setPolicyAggregator(std::shared_ptr<HTPolicyAggregator> aggregator) { lazyPolicyAggregator_ = std::move(aggregator); }
    const std::shared_ptr<HTLogoutProgressAlertViewController>& progressAlert() const { return progressAlert_; }

    void logout() { logoutWithCompletion(nullptr); }
    // The completion gets the error, or none; on the main thread.
    void logoutWithCompletion(std::function<void(std::optional<FNError>)> completion);
    // Logs out for good: the current account is disabled.
    void disableCurrentUser();

    // The progress point in the portrait space of the main screen for an interface orientation.
    static FNPoint progressIndicatorPositionForOrientation(int orientation, FNSize referenceSize);

    // UZCriticalUserSwitchStakeholder, on the user manager's thread.
    void willSwitchToUser(const std::shared_ptr<UZUser>& user) override;
    void readyToSwitchToUser(const std::shared_ptr<UZUser>& user) override;
    void userSwitchBlockingTasksDidUpdate(const UZBlockingTasksByBundleID& tasks) override;

    // HTLogoutProgressDataSource
    std::vector<std::shared_ptr<HTApplication>>
    pendingApplicationsForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController&) override
    {
        return displayApplications_;
    }
    bool providesDebugBlockingTasks() const override { return true; }
    UZBlockingTasksByBundleID debugBlockingTasksForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController&) override
    {
        return debugBlockingTasks_;
    }

    // HTAlertObserver
    void alertDidDeactivate(HTAlert& alert) override;

    std::string description() const override;

private:
    void _showProgressAlertIfNecessary();
    void _dismissProgressAlert();
    void _terminateRunningApplications();
    void _applicationExited(const std::shared_ptr<FNObject>& object);
    void _evaluateSwitch();
    void _prepareForSwitchToUser(const std::shared_ptr<UZUser>& user);
    static std::vector<std::shared_ptr<HTApplication>> _applicationsInDisplayOrder(std::vector<std::shared_ptr<HTApplication>> running);
    std::shared_ptr<HTUserSessionController> self()
    {
        return std::static_pointer_cast<HTUserSessionController>(shared_from_this());
    }

    std::shared_ptr<UZUserManager> userManager_;
    mutable std::shared_ptr<UZUser> lazyUser_;
    std::shared_ptr<HTPolicyAggregator> lazyPolicyAggregator_;
    std::shared_ptr<HTLogoutProgressAlertViewController> progressAlert_;
    std::vector<std::shared_ptr<HTApplication>> displayApplications_;
    std::set<std::shared_ptr<HTApplication>> terminatingApplications_;
    std::shared_ptr<UZUserSwitchBlockingTask> terminateApplicationsTask_;
    UZBlockingTasksByBundleID debugBlockingTasks_;
    std::shared_ptr<FNNotificationObservation> exitObservation_;
    bool loggingOut_ = false;
};
