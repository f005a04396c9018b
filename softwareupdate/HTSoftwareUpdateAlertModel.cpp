/*
 * Keeps track of which install alert the user should see next and when, and stores that in the
 * local defaults so it survives a restart. The persistence object reads the stored dictionary once
 * when constructed, after which its fields are the working copy and save writes them back whole.
 * The model sits on top: its setters skip unchanged values, log, update the persistence object and
 * save. Events such as a finished download, a chosen install type or a cancelled operation are
 * turned into an alert flow through one setter, which also tells the delegate.
 */
#include "softwareupdate/HTSoftwareUpdateAlertModel.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"

#include "core/HTDefaults.h"
#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "osupdate/OUManagerClient.h"

namespace {

std::shared_ptr<HTSoftwareUpdateDefaults> htSoftwareUpdateAreaDefaults()
{
    return HTDefaults::localDefaults()->softwareUpdateDefaults();
}

} // namespace

// Fields that the stored state lacks, or holds in an unusable form, keep their initial values.
HTSoftwareUpdateStatePersistence::HTSoftwareUpdateStatePersistence()
{
    _load();
}

// Changes memory only; the caller has to call save. Date and strategy are set together because a
// date without a strategy, or the reverse, is not written out.
void HTSoftwareUpdateStatePersistence::setNextAlertRepopStrategy(std::uint64_t strategy, std::optional<FNDate> date)
{
    nextAlertDate_ = date;
    nextAlertRepopStrategy_ = strategy;
}

void HTSoftwareUpdateStatePersistence::save()
{
    // Starts from an empty dictionary, so keys not set below vanish from the stored state. That is
    // how an old repop date is removed once the strategy returns to None.
    FNValue state = FNValue::dictionary();
    state.set(kHTSoftwareUpdateDownloadWasQueuedRemotelyKey, downloadWasQueuedRemotely_);
    state.set(kHTSoftwareUpdateAlertFlowKey, static_cast<std::int64_t>(alertFlow_));
    // Both halves or neither: a strategy without a date leaves both keys out, and the next load
    // finds no repop at all.
    if (nextAlertDate_ && nextAlertRepopStrategy_ != HTSoftwareUpdateRepopStrategyNone) {
        state.set(kHTSoftwareUpdateAlertRepopDateKey, *nextAlertDate_);
        state.set(kHTSoftwareUpdateAlertRepopStrategyKey, static_cast<std::int64_t>(nextAlertRepopStrategy_));
    }
    auto defaults = htSoftwareUpdateAreaDefaults();
    defaults->setSoftwareUpdateState(state);
    defaults->synchronize();
    HTSoftwareUpdateLog("[Persistence] Saved persistence state.");
}

void HTSoftwareUpdateStatePersistence::_load()
{
    const FNValue state = htSoftwareUpdateAreaDefaults()->softwareUpdateState();
    if (!state.isDictionary())
        return;
    // A value of another type than expected counts as absent.
    const FNValue& flow = state[kHTSoftwareUpdateAlertFlowKey];
    if (flow.isNumber()) {
        const std::int64_t value = flow.integerValue();
        // A negative number or one above InstallWithoutCountdown falls back to None, so -1 gives
        // None. The upper bound must follow if a flow with a higher value is ever added.
        alertFlow_ = value >= 0 && value <= static_cast<std::int64_t>(HTSoftwareUpdateAlertFlowInstallWithoutCountdown) ? static_cast<std::uint64_t>(value)
                                                                                             : HTSoftwareUpdateAlertFlowNone;
    }
    const std::optional<FNDate> date = state[kHTSoftwareUpdateAlertRepopDateKey].asDate();
    const FNValue& strategy = state[kHTSoftwareUpdateAlertRepopStrategyKey];
    // A date with strategy 0, or a strategy with no date, is dropped and the initial pair stays.
    // Going through the setter here does not write anything back.
    if (date && strategy.isNumber() && strategy.integerValue() > 0)
        setNextAlertRepopStrategy(static_cast<std::uint64_t>(strategy.integerValue()), date);
    const FNValue& queued = state[kHTSoftwareUpdateDownloadWasQueuedRemotelyKey];
    if (queued.isNumber())
        downloadWasQueuedRemotely_ = queued.boolValue();
}

// Replaces the stored dictionary with an empty value, which _load treats as nothing stored. The
// fields in memory are untouched, so a later save would write them out again.
void HTSoftwareUpdateStatePersistence::_clear()
{
    auto defaults = htSoftwareUpdateAreaDefaults();
    defaults->setSoftwareUpdateState(FNValue());
    defaults->synchronize();
}

std::string HTSoftwareUpdateStatePersistence::description() const
{
    GWDescriptionBuilder builder(this);
    // The date appears only when there is one, while a strategy without a name is printed as
    // (null).
    if (nextAlertDate_)
        builder.appendString(HTSoftwareUpdateLogDate(nextAlertDate_), "NextAlertDate");
    builder.appendString(HTStringFromSoftwareUpdateRepopStrategy(nextAlertRepopStrategy_).value_or("(null)"),
                         "NextAlertRepopStrategy");
    builder.appendString(HTStringFromSoftwareUpdateAlertFlow(alertFlow_), "AlertFlow");
    builder.appendBool(downloadWasQueuedRemotely_, "DownloadWasQueuedRemotely");
    return builder.build();
}

// Having no download, this path resets any stored flow to None, in the defaults as well as in
// memory.
HTSoftwareUpdateAlertModel::HTSoftwareUpdateAlertModel() : HTSoftwareUpdateAlertModel(nullptr, nullptr) {}

HTSoftwareUpdateAlertModel::HTSoftwareUpdateAlertModel(std::shared_ptr<OUDownload> download,
                                                       std::shared_ptr<OUAutoInstallOperation> operation)
    : persistence_(std::make_shared<HTSoftwareUpdateStatePersistence>())
{
    // Logged before initializeModel runs, so the log shows the state as it was loaded and not as
    // repaired.
    HTSoftwareUpdateLog("Software update persistence initialized: %@", persistence_->description());
    updateToInstall_ = download;
    initializeModel(download, operation);
}

// Brings the stored flow into line with what is really there. A download with a stored flow is
// left alone, a download without one gets a flow worked out, and no download means None.
void HTSoftwareUpdateAlertModel::initializeModel(const std::shared_ptr<OUDownload>& download,
                                                 const std::shared_ptr<OUAutoInstallOperation>& operation)
{
    const std::uint64_t stored = persistence_->alertFlow();
    if (download) {
        if (stored != HTSoftwareUpdateAlertFlowNone)
            return;
        // The null check comes first because the operation is dereferenced. A scheduled operation
        // means tonight was already chosen, so that outranks how the download was started.
        const std::uint64_t flow = operation && HTAutoInstallOperationIsScheduled(*operation)
                                       ? HTSoftwareUpdateAlertFlowInstallTonightWithCountdown
                                       : initialInstallAlertFlowFromDownload(*download);
        setInstallAlertFlow(flow, FNFormat("Bad persistence state detected; fixing up alert flow to: \"%@\" based on update to install.",
                                           HTStringFromSoftwareUpdateAlertFlow(flow)));
        return;
    }
    // When the stored flow is already None the setter returns at once, so this message is logged
    // only if something is actually reset. The queued flag and repop date are not touched here.
    setInstallAlertFlow(HTSoftwareUpdateAlertFlowNone,
                        FNFormat("Bad persistence state detected; no SU download detected and had previous alert flow: \"%@\" -- resetting to None.",
                                 HTStringFromSoftwareUpdateAlertFlow(stored)));
}

// Picks the first flow from how the download began: automatic or queued remotely means the user
// has yet to be told, anything else counts as started by the user. Being queued remotely is enough
// even when isAutoDownload is false.
std::uint64_t HTSoftwareUpdateAlertModel::initialInstallAlertFlowFromDownload(const OUDownload& download) const
{
    FNLog("download metadata: auto=%d policy=%d", download.metadata().isAutoDownload ? 1 : 0,
          download.metadata().activeDownloadPolicyType);
    if (download.metadata().isAutoDownload || persistence_->downloadWasQueuedRemotely())
        return HTSoftwareUpdateAlertFlowAutoDownloadNotify;
    return HTSoftwareUpdateAlertFlowManualUserDownload;
}

// The single route by which the model changes the flow. An unchanged flow causes no log, save or
// delegate call, so callers may set it repeatedly.
void HTSoftwareUpdateAlertModel::setInstallAlertFlow(std::uint64_t flow, const std::string& reason)
{
    const std::uint64_t old = persistence_->alertFlow();
    if (old == flow)
        return;
    HTSoftwareUpdateLog("[Persistence] Install alert flow changed to: %@ for reason: %@", HTStringFromSoftwareUpdateAlertFlow(flow),
                        reason);
    // Stored before the delegate is told, so a delegate that reads the model back sees the new
    // flow; the old one is passed along since it is gone by then.
    persistence_->setAlertFlow(flow);
    persistence_->save();
    // The delegate is held weakly; if it no longer exists the change is still saved, just not
    // announced.
    if (auto delegate = delegate_.lock())
        delegate->alertModelAlertFlowDidChange(*this, old, flow);
}

// The update is dropped and the queued flag cleared before the flow changes, so the delegate finds
// both already reset. The repop date is cleared last and is still the old one during that call.
void HTSoftwareUpdateAlertModel::reset()
{
    updateToInstall_.reset();
    setDownloadWasQueuedRemotely(false);
    setInstallAlertFlow(HTSoftwareUpdateAlertFlowNone, "Reset model");
    setInstallAlertRepopStrategy(HTSoftwareUpdateRepopStrategyNone, std::nullopt);
}

// Moves the user on to the prompt without a countdown, so that putting it off does not lead to an
// install starting by itself. This does not set the repop date.
void HTSoftwareUpdateAlertModel::userSelectedRemindMeLater()
{
    switch (persistence_->alertFlow()) {
    case HTSoftwareUpdateAlertFlowManualUserDownload:
    case HTSoftwareUpdateAlertFlowInstallTonightWithCountdown:
        setInstallAlertFlow(HTSoftwareUpdateAlertFlowInstallWithoutCountdown, "User selected 'Remind me later'");
        break;
    case HTSoftwareUpdateAlertFlowNone:
        // A caller's mistake: there is nothing to remind of.
        HTSoftwareUpdateLog("We should never have a 'None' flow when setting an install alert scheduled date.");
        break;
    // AutoDownloadNotify and InstallWithoutCountdown end here and stay as they are.
    default:
        break;
    }
}

// With the operation gone, nothing will install tonight, so the next alert must ask without a
// countdown. In other flows, such as ManualUserDownload, the event is only logged and the flow
// stays.
void HTSoftwareUpdateAlertModel::autoInstallOperationWasCancelledOrExpired()
{
    const std::uint64_t flow = persistence_->alertFlow();
    if (flow == HTSoftwareUpdateAlertFlowAutoDownloadNotify || flow == HTSoftwareUpdateAlertFlowInstallTonightWithCountdown) {
        setInstallAlertFlow(HTSoftwareUpdateAlertFlowInstallWithoutCountdown, "Auto install operation was cancelled or expired.");
        return;
    }
    HTSoftwareUpdateLog("We should never have a '%@' flow with an outstanding auto install operation.",
                        HTStringFromSoftwareUpdateAlertFlow(flow));
}

// The update is stored before the flow changes, so the delegate already sees the new one. A null
// download clears the stored update but leaves the flow alone.
void HTSoftwareUpdateAlertModel::didDownloadUpdate(std::shared_ptr<OUDownload> download)
{
    updateToInstall_ = download;
    if (download)
        setInstallAlertFlow(initialInstallAlertFlowFromDownload(*download), "Download completed");
}

// Every type except tonight counts as installing now. That flow has no countdown, so if the
// install does not go through, the next prompt waits for the user.
void HTSoftwareUpdateAlertModel::willInstallWithType(std::uint64_t type)
{
    if (type == HTSoftwareUpdateInstallTypeTonight)
        setInstallAlertFlow(HTSoftwareUpdateAlertFlowInstallTonightWithCountdown, "Install tonight chosen");
    else
        setInstallAlertFlow(HTSoftwareUpdateAlertFlowInstallWithoutCountdown, "Install now chosen");
}

// Does not work out the current flow again. The flag matters when a download's first flow is
// chosen, so it has to be set before didDownloadUpdate.
void HTSoftwareUpdateAlertModel::setDownloadWasQueuedRemotely(bool flag)
{
    if (persistence_->downloadWasQueuedRemotely() == flag)
        return;
    HTSoftwareUpdateLog("[Persistence] Setting download was queued remotely: %@", flag ? "YES" : "NO");
    persistence_->setDownloadWasQueuedRemotely(flag);
    persistence_->save();
}

// Pass None with no date to cancel a pending repop; save then leaves both keys out.
void HTSoftwareUpdateAlertModel::setInstallAlertRepopStrategy(std::uint64_t strategy, std::optional<FNDate> fireDate)
{
    // Both parts must match to skip the write: the same date under a new strategy is still logged
    // and saved.
    if (persistence_->nextAlertDate() == fireDate && persistence_->nextAlertRepopStrategy() == strategy)
        return;
    HTSoftwareUpdateLog("[Persistence] Next install alert date changed to: %@ from repop strategy: %@",
                        HTSoftwareUpdateLogDate(fireDate), HTStringFromSoftwareUpdateRepopStrategy(strategy).value_or("(null)"));
    persistence_->setNextAlertRepopStrategy(strategy, fireDate);
    persistence_->save();
}
