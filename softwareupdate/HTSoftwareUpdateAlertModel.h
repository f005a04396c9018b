/*
 * Keeps the state that decides when and how the user is next asked to install a finished download,
 * so that the question can outlive a restart. The model answers its flow, date, strategy and
 * queued-remotely getters straight from its persistence object, so that object has to exist before
 * one of them is called. The software update controller feeds the model events, such as a finished
 * download or a chosen install, then reads the flow back to pick the alert. A change of flow is
 * announced through a delegate.
 */
#pragma once

#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class OUAutoInstallOperation;
class OUDownload;

// Stored keys of the persisted state.
inline constexpr const char* kHTSoftwareUpdateAlertFlowKey = "HTSoftwareUpdateAlertFlow";
inline constexpr const char* kHTSoftwareUpdateDownloadWasQueuedRemotelyKey = "HTSoftwareUpdateDownloadWasQueuedRemotely";
inline constexpr const char* kHTSoftwareUpdateAlertRepopDateKey = "HTSoftwareUpdateAlertRepopDate";
inline constexpr const char* kHTSoftwareUpdateAlertRepopStrategyKey = "HTSoftwareUpdateAlertRepopStrategy";

// The alert flow, the next install alert's date and strategy and the queued-remotely flag, kept in
// one dictionary of the local defaults. Accessors change memory only; `save` writes it all.
class HTSoftwareUpdateStatePersistence : public FNObject {
public:
    HTSoftwareUpdateStatePersistence();

    std::uint64_t alertFlow() const { return alertFlow_; }
    void setAlertFlow(std::uint64_t flow) { alertFlow_ = flow; }
    bool downloadWasQueuedRemotely() const { return downloadWasQueuedRemotely_; }
    void setDownloadWasQueuedRemotely(bool flag) { downloadWasQueuedRemotely_ = flag; }
    std::optional<FNDate> nextAlertDate() const { return nextAlertDate_; }
    std::uint64_t nextAlertRepopStrategy() const { return nextAlertRepopStrategy_; }
    // Strategy and date are set as a pair, since the date alone does not tell why it was chosen.
    // An empty date goes with a strategy that has no fixed time, such as waiting until an install
    // is possible.
    void setNextAlertRepopStrategy(std::uint64_t strategy, std::optional<FNDate> date);

    void save();
    void _load();
    void _clear();
    std::string description() const override;

private:
    // With nothing stored the flow is none, for which the controller shows no alert.
    std::uint64_t alertFlow_ = HTSoftwareUpdateAlertFlowNone;
    bool downloadWasQueuedRemotely_ = false;
    std::uint64_t nextAlertRepopStrategy_ = HTSoftwareUpdateRepopStrategyNone;
    std::optional<FNDate> nextAlertDate_;
};

class HTSoftwareUpdateAlertModel;

class HTSoftwareUpdateAlertModelDelegate {
public:
    virtual ~HTSoftwareUpdateAlertModelDelegate() = default;
    // Carries both ends of the change; the controller drops its tracked install-tonight operation
    // when `to` is another flow than the tonight countdown.
    virtual void alertModelAlertFlowDidChange(HTSoftwareUpdateAlertModel& model, std::uint64_t from, std::uint64_t to) = 0;
};

// The install-alert flow: which kind of install alert comes next for the finished download.
class HTSoftwareUpdateAlertModel : public FNObject {
public:
    HTSoftwareUpdateAlertModel();
    // Loads the stored state and mends it against what the manager reports now; no delegate is
    // told of that.
    HTSoftwareUpdateAlertModel(std::shared_ptr<OUDownload> download, std::shared_ptr<OUAutoInstallOperation> operation);

    std::uint64_t alertFlow() const { return persistence_->alertFlow(); }
    std::uint64_t nextAlertRepopStrategy() const { return persistence_->nextAlertRepopStrategy(); }
    std::optional<FNDate> nextAlertDate() const { return persistence_->nextAlertDate(); }
    bool downloadWasQueuedRemotely() const { return persistence_->downloadWasQueuedRemotely(); }
    const std::shared_ptr<OUDownload>& updateToInstall() const { return updateToInstall_; }

    void reset();
    void userSelectedRemindMeLater();
    void autoInstallOperationWasCancelledOrExpired();
    void didDownloadUpdate(std::shared_ptr<OUDownload> download);
    void willInstallWithType(std::uint64_t type);
    void setDownloadWasQueuedRemotely(bool flag);
    // The controller calls this for each reminder it schedules or clears, so the stored pair
    // matches its timer and can be scheduled again at startup.
    void setInstallAlertRepopStrategy(std::uint64_t strategy, std::optional<FNDate> fireDate);

    std::weak_ptr<HTSoftwareUpdateAlertModelDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<HTSoftwareUpdateAlertModelDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void initializeModel(const std::shared_ptr<OUDownload>& download, const std::shared_ptr<OUAutoInstallOperation>& operation);
    std::uint64_t initialInstallAlertFlowFromDownload(const OUDownload& download) const;
    void setInstallAlertFlow(std::uint64_t flow, const std::string& reason);

    // Weak, because the delegate is the controller that owns this model; a strong pointer would
    // keep both alive for good.
    std::weak_ptr<HTSoftwareUpdateAlertModelDelegate> delegate_;
    std::shared_ptr<HTSoftwareUpdateStatePersistence> persistence_;
    std::shared_ptr<OUDownload> updateToInstall_;
};
