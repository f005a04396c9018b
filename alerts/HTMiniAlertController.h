#pragma once

#include "alerts/HTMiniAlertPresenter.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>

class FNNotificationObservation;
class FNObject;

// Published system-wide: state 1 while the shell shows an alert view of its own, 0 otherwise.
inline constexpr const char* HTShowingAlertItemNotification = "com.varnel.hearth.showingAlertItem";

// Keeps the small alerts of applications from fighting with the shell's own dialogs: it records
// who shows one, switches the applications' scenes' canShowAlerts off (fenced with the shell's
// drawing) while a shell alert view shows, and back on when the shell's last one goes. Main thread.
class HTMiniAlertController : public FNObject {
public:
    HTMiniAlertController();
    ~HTMiniAlertController() override;
    static std::shared_ptr<HTMiniAlertController> sharedInstance();
    static std::shared_ptr<HTMiniAlertController> sharedInstanceIfExists();

    void displayWillShowMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter);
    void displayWillDismissMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter);
    void displayDidDismissMiniAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter);
    // The presenter's application exited or stopped taking events.
    void deactivateAlertItemsForDisplay(const std::shared_ptr<HTMiniAlertPresenter>& presenter);
    void showApplicationMiniAlertsIfNeeded() { _showApplicationMiniAlertsIfNeededAndFence(false); }
    void hideApplicationMiniAlerts();
    // The shell's stack of alert views changed.
    void noteMiniAlertStateChanged();

    bool miniAlertVisible() const { return htMiniAlertVisible_ || !identifierToPresenters_.empty(); }
    bool canShowAlerts() const;
    bool isPresenterRecorded(const std::string& identifier) const { return identifierToPresenters_.count(identifier) > 0; }

private:
    bool _applicationIsShowingAlert(const std::shared_ptr<HTMiniAlertPresenter>& presenter) const;
    static void _hideMiniAlertsForAppWithTransition(const std::shared_ptr<HTMiniAlertPresenter>& presenter,
                                                    const std::shared_ptr<FNObject>& transition);
    void _showApplicationMiniAlertsIfNeededAndFence(bool fence);
    void _setAlertVisibleNotifyStateWithFence(bool state, bool fence);

    std::map<std::string, std::shared_ptr<HTMiniAlertPresenter>> identifierToPresenters_;
    bool htMiniAlertVisible_ = false;
    std::shared_ptr<FNNotificationObservation> stackObservation_;
};

// Whether a toolkit alert view of the shell shows, as last worked out (the workspace routes
// hardware events by it).
bool HTModalAlertViewIsVisible();
