#pragma once

#include "osupdate/OUTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class OUAutoInstallOperation;
class OUManagerClient;

class OUAutoInstallOperationDelegate {
public:
    virtual ~OUAutoInstallOperationDelegate() = default;
    virtual void autoInstallOperationWasCancelled(const std::shared_ptr<OUAutoInstallOperation>& operation) = 0;
    virtual void autoInstallOperationDidExpire(const std::shared_ptr<OUAutoInstallOperation>& operation) = 0;
    virtual void autoInstallOperationDidConsent(const std::shared_ptr<OUAutoInstallOperation>& operation) = 0;
    // The manager waits until the response is called: yes installs, no leaves the update for later.
    virtual void autoInstallOperationIsReadyToInstall(const std::shared_ptr<OUAutoInstallOperation>& operation,
                                                      std::function<void(bool, std::optional<OUError>)> response) = 0;
};

// An offer of the manager to install the update unattended in its forecast window; the user
// accepts it by its agreement status.
class OUAutoInstallOperation : public FNObject {
public:
    OUAutoInstallOperation(std::string identifier, OUAutoInstallForecast forecast);

    const std::string& id() const { return id_; }
    const OUAutoInstallForecast& forecast() const { return forecast_; }
    bool isExpired() const { return expired_; }
    bool isCanceled() const { return canceled_; }
    int agreementStatus() const { return agreementStatus_; }
    void setAgreementStatus(int status) { agreementStatus_ = status; }
    std::weak_ptr<OUAutoInstallOperationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<OUAutoInstallOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    // Cancels without telling the delegate: the canceller knows.
    void cancel();

    // The manager's side.
    void _expire();
    void _cancelByManager();
    void _consent();
    void _readyToInstall(std::function<void(bool, std::optional<OUError>)> response);

    // Things kept with the operation by its users, by key.
    std::shared_ptr<FNObject> associatedObject(const std::string& key) const;
    void setAssociatedObject(const std::string& key, std::shared_ptr<FNObject> object);

private:
    std::string id_;
    OUAutoInstallForecast forecast_;
    bool expired_ = false;
    bool canceled_ = false;
    int agreementStatus_ = 0;
    std::weak_ptr<OUAutoInstallOperationDelegate> delegate_;
    std::vector<std::pair<std::string, std::shared_ptr<FNObject>>> associated_;
};

class OUManagerClientDelegate {
public:
    virtual ~OUManagerClientDelegate() = default;
    virtual void clientDownloadDidStart(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) = 0;
    virtual void clientDownloadProgressDidChange(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) = 0;
    virtual void clientDownloadDidFail(OUManagerClient& client, const std::shared_ptr<OUDownload>& download,
                                       const OUError& error) = 0;
    virtual void clientDownloadDidFinish(OUManagerClient& client, const std::shared_ptr<OUDownload>& download) = 0;
    virtual void clientDownloadWasInvalidatedForNewUpdateAvailable(OUManagerClient& client,
                                                                   const std::shared_ptr<OUDescriptor>& descriptor) = 0;
    virtual void clientAutomaticDownloadDidFailToStart(OUManagerClient& client,
                                                       const std::shared_ptr<OUDescriptor>& descriptor,
                                                       const std::optional<OUError>& error) = 0;
    virtual void clientInstallDidStart(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor) = 0;
    virtual void clientInstallDidFail(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor,
                                      const OUError& error) = 0;
    virtual void clientInstallDidFinish(OUManagerClient& client, const std::shared_ptr<OUDescriptor>& descriptor) = 0;
};

class OUNetworkObserver {
public:
    virtual ~OUNetworkObserver() = default;
    virtual void networkChangedFromNetworkType(int from, int to) = 0;
};

// The shell's connection to the software-update manager. Answers and callbacks come on the
// calling (main) thread.
class OUManagerClient : public FNObject {
public:
    // A client connected to the device's manager.
    static std::shared_ptr<OUManagerClient> make(std::weak_ptr<OUManagerClientDelegate> delegate);
    explicit OUManagerClient(std::weak_ptr<OUManagerClientDelegate> delegate);
    ~OUManagerClient() override;

    std::weak_ptr<OUManagerClientDelegate> delegate() const { return delegate_; }

    void download(const std::function<void(std::shared_ptr<OUDownload>, std::optional<OUError>)>& completion);
    void isDownloading(const std::function<void(bool)>& completion);
    // The manager's offer, if any; with `create` a new one is made when none is usable.
    void currentAutoInstallOperation(bool create,
                                     const std::function<void(std::shared_ptr<OUAutoInstallOperation>, std::optional<OUError>)>& result);
    void isUpdateReadyForInstallation(const std::function<void(bool, std::optional<OUError>)>& completion);
    bool isInstallationKeybagRequired() const;
    // False for a passcode that does not unlock the device.
    bool createInstallationKeybag(const std::string& passcode, bool forUnattendedInstall);
    void destroyInstallationKeybag();
    // Accepted: the install callbacks follow.
    void installUpdate(const std::shared_ptr<OUDescriptor>& descriptor,
                       const std::function<void(bool, std::optional<OUError>)>& completion);

    // A preference of the manager that keeps every availability prompt away.
    static bool _shouldDisallowAvailabilityNotifications();

private:
    std::weak_ptr<OUManagerClientDelegate> delegate_;
};

// The platform's network monitor of the manager.
class OUNetworkMonitor : public FNObject {
public:
    static std::shared_ptr<OUNetworkMonitor> sharedInstance();
    int currentNetworkType() const { return type_; }
    void addObserver(const std::shared_ptr<OUNetworkObserver>& observer);
    void removeObserver(const OUNetworkObserver* observer);
    void _setNetworkType(int type);

private:
    int type_ = OUNetworkTypeWifi;
    std::vector<std::weak_ptr<OUNetworkObserver>> observers_;
};
