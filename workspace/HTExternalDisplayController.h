#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHDisplayManagerObserver.h"
#include "workspace/HTWorkspaceSlaving.h"

#include <memory>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class HTApplication;
class SHSDisplay;

// Drives every display that is neither the main nor a car display: connects it through the main
// workspace once the application it needs runs, follows every later main-display transition
// with a slave transaction that updates it, and tears it down when it disconnects. The last
// display connected is the one driven. Created during launch; main thread.
class HTExternalDisplayController : public FNObject, public SHDisplayManagerObserver, public HTWorkspaceSlaving {
public:
    static std::shared_ptr<HTExternalDisplayController> sharedInstance();
    static std::shared_ptr<HTExternalDisplayController> sharedInstanceIfExists();

    const std::shared_ptr<SHSDisplay>& currentDisplay() const { return currentDisplay_; }
    bool isListeningForApplicationStateChanges() const { return stateObservation_ != nullptr; }
    // The application the display's type expects in its foreground, when there is one.
    std::vector<std::shared_ptr<HTApplication>> expectedForegroundAppsOnDisplay(const std::shared_ptr<SHSDisplay>& display) const;

    // SHDisplayManagerObserver
    void displayManagerDidConnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                         const std::shared_ptr<SHSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                            const std::shared_ptr<SHSDisplay>& display) override;
    // HTWorkspaceSlaving
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> masterSlaveTransactionsForTransitionRequest(
        const std::shared_ptr<HTWorkspace>& master, const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;

private:
    void _start();
    void _handleDisplayConnectIfPossible(const std::shared_ptr<SHSDisplay>& display);
    void _requestTransitionWithLabel(const char* label);
    void _applicationStateDidChange(const std::shared_ptr<FNNotification>& notification);
    // A mode change of the current display's screen updates the display.
    void _noteScreenDidChangeMode(const std::shared_ptr<FNNotification>& notification);
    bool _waitsForApplication(const std::shared_ptr<SHSDisplay>& display) const;
    bool _connectsNow(const std::shared_ptr<SHSDisplay>& display) const;
    bool _mayUseDisplay(const std::shared_ptr<HTApplication>& application, const std::shared_ptr<SHSDisplay>& display) const;

    std::shared_ptr<SHSDisplay> currentDisplay_;
    std::shared_ptr<FNNotificationObservation> stateObservation_;
};
