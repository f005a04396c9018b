/*
 * Simulates the software-update manager inside the process and gives the shell its client side.
 * Clients hold no update state: each request is forwarded to the one shared OUSimulatedManager,
 * and changes made there travel back through eachDelegate to the delegate of every registered
 * client that is still alive. An install offer reports to a delegate of its own, and network
 * changes go through a separate monitor. Clients, delegates and observers are held weakly, so
 * their owners must keep them alive to be called. Nothing is locked; the code relies on running on
 * the main thread.
 */
#include "osupdate/OUSimulatedManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

// The text leaves out the error's dictionary, so an unmet-constraints error shows code 20 but not
// its mask.
std::string OUError::description() const
{
    return FNFormat("Error Domain=%@ Code=%d", domain, static_cast<long long>(code));
}

std::string OUStringFromNetworkType(int type)
{
    switch (type) {
    case OUNetworkTypeNone:
        return "None";
    case OUNetworkTypeWifi:
        return "WiFi";
    case OUNetworkTypeCellular:
        return "Cellular";
    default:
        return "Unknown";
    }
}

OUDescriptor::OUDescriptor(std::string name, std::string productVersion, std::string productBuildVersion,
                           std::string termsText)
    : name_(std::move(name)), productVersion_(std::move(productVersion)),
      productBuildVersion_(std::move(productBuildVersion)), termsText_(std::move(termsText))
{
}

std::string OUDescriptor::description() const
{
    return FNFormat("<OUDescriptor %@ (%@)>", name_, productBuildVersion_);
}

OUDownload::OUDownload(std::shared_ptr<OUDescriptor> descriptor, OUDownloadMetadata metadata)
    : descriptor_(std::move(descriptor)), metadata_(metadata)
{
}

std::string OUDownload::description() const
{
    return FNFormat("<OUDownload %@ auto=%d phase=%@ done=%d>", descriptor_ ? descriptor_->description() : "none",
                    metadata_.isAutoDownload ? 1 : 0, progress_.phase, progress_.isDone ? 1 : 0);
}

OUAutoInstallOperation::OUAutoInstallOperation(std::string identifier, OUAutoInstallForecast forecast)
    : id_(std::move(identifier)), forecast_(forecast)
{
}

// Nothing clears the flag again. From here on operationCreating treats the offer as unusable and
// makes another one only when asked to create.
void OUAutoInstallOperation::cancel()
{
    canceled_ = true;
}

void OUAutoInstallOperation::_expire()
{
    // Set before the delegate is told, so a delegate that asks the manager for an offer during the
    // call is not handed this one.
    expired_ = true;
    if (auto delegate = delegate_.lock())
        delegate->autoInstallOperationDidExpire(std::static_pointer_cast<OUAutoInstallOperation>(shared_from_this()));
}

void OUAutoInstallOperation::_cancelByManager()
{
    canceled_ = true;
    if (auto delegate = delegate_.lock())
        delegate->autoInstallOperationWasCancelled(std::static_pointer_cast<OUAutoInstallOperation>(shared_from_this()));
}

// Only passes the news on; the agreement status that startUnattendedInstall checks is set
// separately through setAgreementStatus.
void OUAutoInstallOperation::_consent()
{
    if (auto delegate = delegate_.lock())
        delegate->autoInstallOperationDidConsent(std::static_pointer_cast<OUAutoInstallOperation>(shared_from_this()));
}

// With no living delegate the response is dropped without being called, so the manager records no
// answer.
void OUAutoInstallOperation::_readyToInstall(std::function<void(bool, std::optional<OUError>)> response)
{
    if (auto delegate = delegate_.lock())
        delegate->autoInstallOperationIsReadyToInstall(std::static_pointer_cast<OUAutoInstallOperation>(shared_from_this()), std::move(response));
}

std::shared_ptr<FNObject> OUAutoInstallOperation::associatedObject(const std::string& key) const
{
    for (const auto& entry : associated_)
        if (entry.first == key)
            return entry.second;
    return nullptr;
}

// Keeps one entry per key. Setting null leaves the entry in place, but associatedObject then
// answers null just as for an unknown key.
void OUAutoInstallOperation::setAssociatedObject(const std::string& key, std::shared_ptr<FNObject> object)
{
    for (auto& entry : associated_)
        if (entry.first == key) {
            entry.second = std::move(object);
            return;
        }
    associated_.emplace_back(key, std::move(object));
}

// Registration needs the finished shared_ptr, so it cannot happen in the constructor. A client
// constructed directly can still send requests but hears no callbacks.
std::shared_ptr<OUManagerClient> OUManagerClient::make(std::weak_ptr<OUManagerClientDelegate> delegate)
{
    auto client = std::make_shared<OUManagerClient>(std::move(delegate));
    OUSimulatedManager::sharedInstance()->addClient(client);
    return client;
}

OUManagerClient::OUManagerClient(std::weak_ptr<OUManagerClientDelegate> delegate) : delegate_(std::move(delegate)) {}

// The last shared_ptr is gone by now, so the manager's weak entry no longer locks; removeClient
// drops it as expired rather than by comparing pointers.
OUManagerClient::~OUManagerClient()
{
    if (auto manager = OUSimulatedManager::sharedInstance())
        manager->removeClient(this);
}

// Answers before returning. When there is no download the client gets null and no error.
void OUManagerClient::download(const std::function<void(std::shared_ptr<OUDownload>, std::optional<OUError>)>& completion)
{
    completion(OUSimulatedManager::sharedInstance()->currentDownload(), std::nullopt);
}

void OUManagerClient::isDownloading(const std::function<void(bool)>& completion)
{
    completion(OUSimulatedManager::sharedInstance()->isDownloading());
}

void OUManagerClient::currentAutoInstallOperation(
    bool create, const std::function<void(std::shared_ptr<OUAutoInstallOperation>, std::optional<OUError>)>& result)
{
    auto manager = OUSimulatedManager::sharedInstance();
    if (!manager->answersOffersLater()) {
        result(manager->operationCreating(create), std::nullopt);
        return;
    }
    // The offer is looked up or made on the later turn, from the manager's state at that time.
    // Both values are copied because the caller's result reference may be gone by then.
    FNQueue::main()->async([create, result] { result(OUSimulatedManager::sharedInstance()->operationCreating(create), std::nullopt); });
}

void OUManagerClient::isUpdateReadyForInstallation(const std::function<void(bool, std::optional<OUError>)>& completion)
{
    // Readiness is the absence of an error: after setUnmetConstraints(4) the answer is false with
    // a code 20 error, after setUnmetConstraints(0) it is true with none.
    const auto& error = OUSimulatedManager::sharedInstance()->readinessError();
    completion(!error, error);
}

bool OUManagerClient::isInstallationKeybagRequired() const
{
    return OUSimulatedManager::sharedInstance()->isKeybagRequired();
}

bool OUManagerClient::createInstallationKeybag(const std::string& passcode, bool forUnattendedInstall)
{
    return OUSimulatedManager::sharedInstance()->createKeybag(passcode, forUnattendedInstall);
}

void OUManagerClient::destroyInstallationKeybag()
{
    OUSimulatedManager::sharedInstance()->destroyKeybag();
}

void OUManagerClient::installUpdate(const std::shared_ptr<OUDescriptor>& descriptor,
                                    const std::function<void(bool, std::optional<OUError>)>& completion)
{
    OUSimulatedManager::sharedInstance()->installUpdate(descriptor, completion);
}

bool OUManagerClient::_shouldDisallowAvailabilityNotifications()
{
    return OUSimulatedManager::sharedInstance()->disallowsAvailabilityNotifications();
}

namespace {
FNProcessWide<OUNetworkMonitor> ouNetworkMonitorInstance;
FNProcessWide<OUSimulatedManager> ouSimulatedManagerInstance;
} // namespace

std::shared_ptr<OUNetworkMonitor> OUNetworkMonitor::sharedInstance()
{
    return ouNetworkMonitorInstance.get();
}

void OUNetworkMonitor::addObserver(const std::shared_ptr<OUNetworkObserver>& observer)
{
    // Adding an observer twice must not make it hear each change twice.
    for (const auto& existing : observers_)
        if (existing.lock() == observer)
            return;
    observers_.push_back(observer);
}

// Takes a raw pointer that is only compared, so an observer can also call this from its
// destructor. Entries whose observer has died are cleared out on the way.
void OUNetworkMonitor::removeObserver(const OUNetworkObserver* observer)
{
    std::erase_if(observers_, [observer](const std::weak_ptr<OUNetworkObserver>& entry) {
        auto held = entry.lock();
        return !held || held.get() == observer;
    });
}

void OUNetworkMonitor::_setNetworkType(int type)
{
    const int from = type_;
    if (from == type)
        return;
    // Stored before the calls, so an observer that reads currentNetworkType sees the new type.
    // Going from Wi-Fi to cellular and then setting cellular again notifies once.
    type_ = type;
    // Iterates over a copy because an observer may add or remove observers while being called. One
    // removed during the round is still told if it is alive.
    const auto observers = observers_;
    for (const auto& entry : observers)
        if (auto observer = entry.lock())
            observer->networkChangedFromNetworkType(from, type);
}

std::shared_ptr<OUSimulatedManager> OUSimulatedManager::sharedInstance()
{
    return ouSimulatedManagerInstance.get();
}

// Does not look for duplicates: a client added twice would get every callback twice.
// OUManagerClient::make adds each client once.
void OUSimulatedManager::addClient(const std::shared_ptr<OUManagerClient>& client)
{
    clients_.push_back(client);
}

void OUSimulatedManager::removeClient(const OUManagerClient* client)
{
    std::erase_if(clients_, [client](const std::weak_ptr<OUManagerClient>& entry) {
        auto held = entry.lock();
        return !held || held.get() == client;
    });
}

void OUSimulatedManager::eachDelegate(const std::function<void(OUManagerClient&, OUManagerClientDelegate&)>& call)
{
    // The copy keeps the loop valid when a delegate makes or destroys a client. A client added
    // during the round first hears the next event, and the locked pointers keep client and
    // delegate alive through the call.
    const auto clients = clients_;
    for (const auto& entry : clients) {
        auto client = entry.lock();
        if (!client)
            continue;
        if (auto delegate = client->delegate().lock())
            call(*client, *delegate);
    }
}

std::shared_ptr<OUDownload> OUSimulatedManager::startDownload(std::shared_ptr<OUDescriptor> descriptor,
                                                              OUDownloadMetadata metadata)
{
    download_ = std::make_shared<OUDownload>(std::move(descriptor), metadata);
    downloading_ = true;
    // A delegate may start or fail a download during the round; the local pointer gives all
    // clients the same object and is what the caller gets back.
    auto download = download_;
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientDownloadDidStart(client, download);
    });
    return download;
}

void OUSimulatedManager::setDownloadPhase(const std::string& phase)
{
    if (!download_)
        return;
    // Works on a copy of the whole progress so that only the phase changes and the other values
    // carry over.
    OUDownloadProgress progress = download_->progress();
    progress.phase = phase;
    download_->setProgress(progress);
    auto download = download_;
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientDownloadProgressDidChange(client, download);
    });
}

void OUSimulatedManager::finishDownload()
{
    if (!download_)
        return;
    // The finished download stays current, unlike a failed one, and keeps its last phase; only the
    // downloading flag goes back to false.
    download_->setProgress({download_->progress().phase, 100, true});
    downloading_ = false;
    auto download = download_;
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientDownloadDidFinish(client, download);
    });
}

void OUSimulatedManager::failDownload(OUError error)
{
    // Taken before the reset: delegates receive the failed download while currentDownload already
    // answers null.
    auto download = download_;
    download_.reset();
    downloading_ = false;
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientDownloadDidFail(client, download, error);
    });
}

// Tells no delegate. A client learns of this download only by asking for it, as a shell does after
// connecting.
void OUSimulatedManager::setFinishedDownload(std::shared_ptr<OUDescriptor> descriptor, OUDownloadMetadata metadata)
{
    download_ = std::make_shared<OUDownload>(std::move(descriptor), metadata);
    download_->setProgress({kOUDownloadPhaseFetching, 100, true});
    downloading_ = false;
}

void OUSimulatedManager::invalidateDownloadForNewUpdate(std::shared_ptr<OUDescriptor> descriptor)
{
    download_.reset();
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientDownloadWasInvalidatedForNewUpdateAvailable(client, descriptor);
    });
}

// Reports only; the current download and the downloading flag stay as they are.
void OUSimulatedManager::automaticDownloadFailedToStart(std::shared_ptr<OUDescriptor> descriptor,
                                                        std::optional<OUError> error)
{
    eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
        delegate.clientAutomaticDownloadDidFailToStart(client, descriptor, error);
    });
}

void OUSimulatedManager::setUnmetConstraints(std::uint32_t mask)
{
    // An empty mask means ready, and clears any readiness error, including one given through
    // setReadinessError. A mask of 5 gives code 20 with 5 in the dictionary.
    if (mask == 0) {
        readinessError_.reset();
        return;
    }
    readinessError_ = OUError{OUErrorDomain, 20,
                              FNValue::dictionary({{kOUInstallationConstraintsUnmetKey, static_cast<std::int64_t>(mask)}})};
}

bool OUSimulatedManager::createKeybag(const std::string& passcode, bool unattended)
{
    // A wrong passcode changes nothing, so a keybag made earlier stays. After a right one
    // isKeybagRequired answers false until the keybag is destroyed.
    if (passcode != passcode_)
        return false;
    keybag_ = true;
    keybagUnattended_ = unattended;
    return true;
}

std::shared_ptr<OUAutoInstallOperation> OUSimulatedManager::operationCreating(bool create)
{
    // A usable offer is returned even when create is true, so there is at most one open at a time.
    // The first is "auto-install-1"; once it is cancelled, asking without create gives null, and
    // asking with create gives "auto-install-2". The forecast is fixed when the offer is made, so
    // a later setNextForecast affects only the next one.
    const bool usable = operation_ && !operation_->isCanceled() && !operation_->isExpired();
    if (!usable && create) {
        ++operationsMade_;
        operation_ = std::make_shared<OUAutoInstallOperation>(FNFormat("auto-install-%d", static_cast<long long>(operationsMade_)),
                                                              nextForecast_);
    }
    return usable || create ? operation_ : nullptr;
}

void OUSimulatedManager::startUnattendedInstall()
{
    auto operation = operation_;
    // An offer starts with agreement status 0, so one the user has not accepted is never run.
    if (!operation || operation->isCanceled() || operation->isExpired() || operation->agreementStatus() != 1)
        return;
    // The delegate may keep the response for as long as it likes. The weak pointer lets the
    // manager go meanwhile, while the captured operation stays alive with the response.
    std::weak_ptr<OUSimulatedManager> weakSelf = std::static_pointer_cast<OUSimulatedManager>(shared_from_this());
    operation->_readyToInstall([weakSelf, operation](bool install, std::optional<OUError>) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Only records the answer. On yes the delegate itself has to start the install through a
        // client.
        self->unattendedAnswer_ = install;
    });
}

void OUSimulatedManager::installUpdate(const std::shared_ptr<OUDescriptor>& descriptor,
                                       const std::function<void(bool, std::optional<OUError>)>& completion)
{
    // A refused install is not counted, and no start, finish or failure callback follows.
    if (installError_) {
        completion(false, installError_);
        return;
    }
    ++installsStarted_;
    completion(true, std::nullopt);
    std::weak_ptr<OUSimulatedManager> weakSelf = std::static_pointer_cast<OUSimulatedManager>(shared_from_this());
    // Queued so that the completion above is heard before any install callback. The descriptor is
    // copied since the parameter is only a reference.
    FNQueue::main()->async([weakSelf, descriptor] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
            delegate.clientInstallDidStart(client, descriptor);
        });
        // Read after the start callbacks, so a failure set after installUpdate returned, or by a
        // delegate hearing the start, still counts. The copy gives all clients the same outcome
        // even if one of them changes the setting during the round.
        const auto failure = self->installFailure_;
        self->eachDelegate([&](OUManagerClient& client, OUManagerClientDelegate& delegate) {
            if (failure)
                delegate.clientInstallDidFail(client, descriptor, *failure);
            else
                delegate.clientInstallDidFinish(client, descriptor);
        });
    });
}
