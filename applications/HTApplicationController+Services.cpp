/*
 * Gives the application registry one delegate object that answers three services: termination
 * assertions, badge and snapshot requests, and the application server. A request names a bundle
 * identifier; the delegate looks the application up in the registry and forwards to it. For
 * assertions, one method judges whether it may be taken and two others react to its being acquired
 * and given up. The two removability requests move to the main queue, while the others are handled
 * on the thread that made the call.
 */
#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSApplicationService.h"
#include "services/HTApplicationServer.h"
#include "stagehand/SHApplicationTerminationAssertionService.h"
#include "stagehand/SHUIApplicationService.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

namespace {

void workspaceLogLine(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", line);
}

// Refusals travel in the assertion service's own domain: -1 for an application in the wrong state
// or a reason that is not accepted, -2 for an application that is not registered.
FNError terminationAssertionError(std::int64_t code, const std::string& why)
{
    return FNError{SHSApplicationTerminationAssertionErrorDomain, code, why};
}

// The same flag goes with the added and the removed call, so the application can match the two.
bool isCacheDeletion(const SHApplicationTerminationAssertion& assertion)
{
    return assertion.reason() == SHSApplicationTerminationAssertionReasonCacheDeletion;
}

} // namespace

// The registry's answers to other processes' services. It looks each application up by bundle
// identifier (the registry's locked lookups) and forwards to it; the registry outlives it.
class HTApplicationController::ServiceDelegate : public SHApplicationTerminationAssertionServiceDelegate,
                                                 public SHUIApplicationServiceDelegate,
                                                 public HTApplicationServerDelegate {
public:
    // A reference and not a shared_ptr, because the registry holds this object in serviceDelegate_
    // and owning it back would keep both alive for good.
    explicit ServiceDelegate(HTApplicationController& registry) : registry_(registry) {}

    // SHApplicationTerminationAssertionServiceDelegate
    void serviceCanAcquireTerminationAssertionCompletionHandler(SHApplicationTerminationAssertionService&,
                                                                const std::shared_ptr<SHApplicationTerminationAssertion>& assertion,
                                                                std::function<void(std::optional<FNError>)> completion) override
    {
        const std::optional<FNError> refusal = refusalOfTerminationAssertion(*assertion);
        if (completion)
            completion(refusal);
    }

    void serviceDidAcquireTerminationAssertion(SHApplicationTerminationAssertionService&,
                                               const std::shared_ptr<SHApplicationTerminationAssertion>& assertion) override
    {
        const std::string description = FNFormat("termination assertion acquired: (%@)", assertion);
        // An installation assertion is granted for an application that is not registered yet, so
        // finding none here is an expected case: it is logged and nothing is terminated.
        auto application = registry_.applicationWithBundleIdentifier(assertion->bundleID());
        if (!application) {
            workspaceLogLine(FNFormat("%@ (app not found)", description));
            return;
        }
        // The application is ended first and then told of the assertion. The icon's notice comes
        // last, so that whoever reads the application because of it finds the assertion already
        // added.
        HTWorkspaceTerminateApplication(application, 2, false, description);
        application->_terminationAssertionAdded(isCacheDeletion(*assertion));
        application->_noteIconDataSourceDidChange();
    }

    void serviceDidRelinquishTerminationAssertion(SHApplicationTerminationAssertionService&,
                                                  const std::shared_ptr<SHApplicationTerminationAssertion>& assertion) override
    {
        workspaceLogLine(FNFormat("termination assertion relinquished: %@", assertion));
        // Looked up afresh, since the application may have been unregistered while the assertion
        // was held; then the log line above is all that happens.
        if (auto application = registry_.applicationWithBundleIdentifier(assertion->bundleID())) {
            application->_terminationAssertionRemoved(isCacheDeletion(*assertion));
            application->_noteIconDataSourceDidChange();
        }
    }

    // SHUIApplicationServiceDelegate
    void applicationServiceSetBadgeValueForBundleIdentifier(SHUIApplicationService&, const FNValue& value,
                                                            const std::string& bundleIdentifier) override
    {
        if (auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier))
            application->setBadge(value);
    }
    void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(SHUIApplicationService&,
                                                                          const std::string& bundleIdentifier,
                                                                          std::function<void(FNValue)> completion) override
    {
        if (!completion)
            return;
        auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier);
        // An unknown identifier still gets an answer, a default FNValue, so the caller is not left
        // waiting.
        completion(application ? application->badgeNumberOrString() : FNValue());
    }
    void applicationServiceDeleteAllSnapshotsForBundleIdentifier(SHUIApplicationService&,
                                                                 const std::string& bundleIdentifier) override
    {
        if (auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier))
            application->deleteAllSnapshots();
    }
    void applicationServiceSetNextWakeDateForBundleIdentifier(SHUIApplicationService&, std::optional<FNDate> date,
                                                              const std::string& bundleIdentifier) override
    {
        if (auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier))
            application->setApplicationNextWakeDate(date);
    }
    void applicationServiceSuspendApplicationWithBundleIdentifier(SHUIApplicationService&,
                                                                  const std::string& bundleIdentifier) override
    {
        if (auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier))
            HTWorkspaceSuspendApplicationIfForeground(application);
    }

    // HTApplicationServerDelegate
    void applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>&, const std::string& bundleIdentifier,
        std::function<void(HTApplicationRemovability)> completion) override
    {
        if (!completion)
            return;
        // The block owns the registry until it has run, so it does not depend on this delegate
        // still being there. shared_from_this needs a registry that a shared_ptr already owns,
        // which withLibrary sees to.
        FNQueue::main()->async([registry = std::static_pointer_cast<HTApplicationController>(registry_.shared_from_this()),
                                bundleIdentifier, completion] {
            auto application = registry->applicationWithBundleIdentifier(bundleIdentifier);
            // 0 stays for an unregistered application. Otherwise 3 means uninstalling is not
            // supported, 1 that it is supported and allowed, 2 that it is supported but not
            // allowed. Support is asked first, so an application without it answers 3 whatever
            // isUninstallAllowed says.
            HTApplicationRemovability removability = 0;
            if (application)
                removability = !application->isUninstallSupported() ? 3 : application->isUninstallAllowed() ? 1 : 2;
            completion(removability);
        });
    }
    void applicationServerSetRemovalAllowedForBundleIdentifier(const std::shared_ptr<HTApplicationServer>&, bool allowed,
                                                               const std::string& bundleIdentifier) override
    {
        // Queued on the main queue like the fetch above, so these two methods read and write the
        // setting on one thread.
        FNQueue::main()->async([registry = std::static_pointer_cast<HTApplicationController>(registry_.shared_from_this()),
                                bundleIdentifier, allowed] {
            if (auto application = registry->applicationWithBundleIdentifier(bundleIdentifier))
                application->setUninstallAllowed(allowed);
        });
    }
    void applicationServerFetchDynamicShortcutItemsForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>&, const std::string& bundleIdentifier,
        std::function<void(std::vector<std::shared_ptr<HTSApplicationShortcutItem>>)> completion) override
    {
        if (!completion)
            return;
        // Stays empty both for an unknown application and for one without stored items; the caller
        // cannot tell the two apart.
        std::vector<std::shared_ptr<HTSApplicationShortcutItem>> items;
        if (auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier)) {
            if (auto stored = application->dynamicShortcutItems())
                items = std::move(*stored);
        }
        completion(std::move(items));
    }
    void applicationServerSetDynamicShortcutItemsForBundleIdentifier(const std::shared_ptr<HTApplicationServer>&,
                                                                     const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items,
                                                                     const std::string& bundleIdentifier) override
    {
        auto application = registry_.applicationWithBundleIdentifier(bundleIdentifier);
        if (!application)
            return;
        application->setDynamicShortcutItems(items);
    }

private:
    // Returns nothing to grant the assertion or an error to refuse it. It changes no state; the
    // terminating is done in serviceDidAcquireTerminationAssertion.
    std::optional<FNError> refusalOfTerminationAssertion(const SHApplicationTerminationAssertion& assertion) const
    {
        auto application = registry_.applicationWithBundleIdentifier(assertion.bundleID());
        switch (assertion.reason()) {
        case SHSApplicationTerminationAssertionReasonCritical:
            return std::nullopt;
        // A first installation has no application to disturb and is granted. For an update, the
        // registered one must not be recording, in the foreground or playing.
        case SHSApplicationTerminationAssertionReasonInstallation: {
            if (!application)
                return std::nullopt;
            auto shell = Hearth::sharedApplicationIfExists();
            // The pid must be positive before the two are compared, so an application without a
            // process cannot match a now playing pid of 0. Without a shell object nothing counts
            // as playing.
            const bool nowPlaying = shell && application->pid() > 0 && shell->nowPlayingProcessPID() == application->pid() &&
                                    shell->isNowPlayingAppPlaying();
            if (application->isRecordingAudio() || application->applicationState() == HTApplicationStateForegroundRunning ||
                nowPlaying)
                return terminationAssertionError(-1, "the application is busy");
            return std::nullopt;
        }
        // Here a missing application is refused, unlike for an installation. A registered one
        // passes with a state below 3: 2 is granted, 3 is refused.
        case SHSApplicationTerminationAssertionReasonCacheDeletion:
            if (!application)
                return terminationAssertionError(-2, "no such application");
            if (application->applicationState() < 3)
                return std::nullopt;
            return terminationAssertionError(-1, "the application is running");
        default:
            return terminationAssertionError(-1, "not a reason the shell accepts");
        }
    }

    HTApplicationController& registry_;
};

// The constructor calls this while no shared_ptr owns the registry yet, so the delegate gets a
// plain reference and shared_from_this must not be called here.
void HTApplicationController::_registerServiceDelegates()
{
    serviceDelegate_ = std::make_shared<ServiceDelegate>(*this);
    SHApplicationTerminationAssertionService::sharedInstance()->setDelegate(serviceDelegate_);
    SHUIApplicationService::sharedInstance()->setDelegate(serviceDelegate_);
    HTApplicationServer::sharedInstance()->setDelegate(serviceDelegate_);
}
