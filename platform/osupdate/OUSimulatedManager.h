#pragma once

#include "osupdate/OUManagerClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The software-update manager of the simulated device: what a real manager would decide outside
// the shell (downloads, readiness, keybag, unattended offers, installs) is set here by the
// device's scripts and tests, and reported to every connected client as the manager would.
class OUSimulatedManager : public FNObject {
public:
    static std::shared_ptr<OUSimulatedManager> sharedInstance();

    // Downloads.
    std::shared_ptr<OUDownload> currentDownload() const { return download_; }
    bool isDownloading() const { return downloading_; }
    std::shared_ptr<OUDownload> startDownload(std::shared_ptr<OUDescriptor> descriptor, OUDownloadMetadata metadata);
    void setDownloadPhase(const std::string& phase);
    void finishDownload();
    void failDownload(OUError error);
    // A download already done when the shell connects (as after a restart).
    void setFinishedDownload(std::shared_ptr<OUDescriptor> descriptor, OUDownloadMetadata metadata);
    void invalidateDownloadForNewUpdate(std::shared_ptr<OUDescriptor> descriptor);
    void automaticDownloadFailedToStart(std::shared_ptr<OUDescriptor> descriptor, std::optional<OUError> error);

    // Readiness: nothing for ready; an error (code 20 with the unmet mask, or another code).
    void setReadinessError(std::optional<OUError> error) { readinessError_ = std::move(error); }
    void setUnmetConstraints(std::uint32_t mask);
    const std::optional<OUError>& readinessError() const { return readinessError_; }

    // Keybag.
    bool isKeybagRequired() const { return keybagRequired_ && !keybag_; }
    void setKeybagRequired(bool required) { keybagRequired_ = required; }
    bool hasKeybag() const { return keybag_; }
    bool keybagIsForUnattendedInstall() const { return keybagUnattended_; }
    void setDevicePasscode(std::string passcode) { passcode_ = std::move(passcode); }
    bool createKeybag(const std::string& passcode, bool unattended);
    void destroyKeybag() { keybag_ = false; }

    // Unattended offers: each new one gets the forecast set here.
    void setNextForecast(OUAutoInstallForecast forecast) { nextForecast_ = forecast; }
    std::shared_ptr<OUAutoInstallOperation> currentOperation() const { return operation_; }
    std::shared_ptr<OUAutoInstallOperation> operationCreating(bool create);
    std::size_t operationsMade() const { return operationsMade_; }
    // Whether a client asking for the offer hears on a later turn of the main queue, as from a
    // manager in another process (by default at once).
    bool answersOffersLater() const { return answersOffersLater_; }
    void setAnswersOffersLater(bool later) { answersOffersLater_ = later; }
    // Runs the accepted offer as the window opens: asks its delegate, which installs itself when it
    // answers yes; the answer, once given, is kept (nothing until then).
    void startUnattendedInstall();
    std::optional<bool> lastUnattendedAnswer() const { return unattendedAnswer_; }

    // Installs: accepted unless an error is set; then the start and the finish or the failure
    // reach the clients on the main queue.
    void setInstallError(std::optional<OUError> error) { installError_ = std::move(error); }
    void setInstallFailureAfterStart(std::optional<OUError> error) { installFailure_ = std::move(error); }
    void installUpdate(const std::shared_ptr<OUDescriptor>& descriptor,
                       const std::function<void(bool, std::optional<OUError>)>& completion);
    std::size_t installsStarted() const { return installsStarted_; }

    bool disallowsAvailabilityNotifications() const { return disallowNotifications_; }
    void setDisallowsAvailabilityNotifications(bool flag) { disallowNotifications_ = flag; }

    void addClient(const std::shared_ptr<OUManagerClient>& client);
    void removeClient(const OUManagerClient* client);

private:
    void eachDelegate(const std::function<void(OUManagerClient&, OUManagerClientDelegate&)>& call);

    std::shared_ptr<OUDownload> download_;
    bool downloading_ = false;
    std::optional<OUError> readinessError_;
    bool keybagRequired_ = false;
    bool answersOffersLater_ = false;
    bool keybag_ = false;
    bool keybagUnattended_ = false;
    std::string passcode_;
    OUAutoInstallForecast nextForecast_;
    std::shared_ptr<OUAutoInstallOperation> operation_;
    std::size_t operationsMade_ = 0;
    std::optional<bool> unattendedAnswer_;
    std::optional<OUError> installError_;
    std::optional<OUError> installFailure_;
    std::size_t installsStarted_ = 0;
    bool disallowNotifications_ = false;
    std::vector<std::weak_ptr<OUManagerClient>> clients_;
};
