/*
 * Three inputs meet here: application tags checked against the device's property answers, the
 * rating ranks of non-system applications, and the managed settings with the carrier's list.
 * Registry changes and settings notifications recompute the restricted set or the enabled tags,
 * and a change in the result ends in _postState, which joins both into the visible and hidden sets
 * for the observers. Nothing reaches an observer until beginPostingChanges has run, though the
 * state is already tracked before that. The data source is held weakly, so each use copes with its
 * absence.
 */
#include "applications/HTApplicationRestrictionController.h"

#include "applications/HTApplication.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "managedconfig/MNProfileConnection.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>

namespace {

constexpr const char* kHTNewSIMNotification = "HTNewSIMNotification";
constexpr const char* kHTCarrierBundleChangedNotification = "HTCarrierBundleChangedNotification";

// Entries that are not strings are skipped, and duplicates collapse in the set.
std::set<std::string> identifiersIn(const FNValue& list)
{
    std::set<std::string> identifiers;
    for (std::size_t index = 0; index < list.count(); ++index)
        if (std::optional<std::string_view> identifier = list[index].asString())
            identifiers.emplace(*identifier);
    return identifiers;
}

} // namespace

HTApplicationRestrictionController::HTApplicationRestrictionController(std::shared_ptr<HTApplicationRestrictionDataSource> dataSource)
    : dataSource_(dataSource), hasHideNonDefaultApplicationsCapability_(DQGetBoolAnswer("hide-non-default-apps"))
{
    auto center = FNNotificationCenter::defaultCenter();
    // A new SIM or carrier bundle comes with the carrier's settings of its own.
    for (const char* name : {kHTNewSIMNotification, kHTCarrierBundleChangedNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this](const auto&) {
            HTDefaults::externalDefaults()->carrierDefaults()->synchronize();
            updateRestrictions();
        }));
    observations_.push_back(center->addObserverForName(MNEffectiveSettingsChangedNotification, nullptr, nullptr,
                                                       [this](const auto&) { updateRestrictions(); }));
    // A device without the capability shows its system applications from the start; one with it
    // waits for updateVisibilityPreferences to read the setting.
    showAllSystemApplications_ = !hasHideNonDefaultApplicationsCapability_;
}

HTApplicationRestrictionController::~HTApplicationRestrictionController()
{
    // The notification blocks hold a bare this, so the observations go first, while the members
    // those blocks use still exist.
    observations_.clear();
    // A token of 0 means that no registration is held.
    if (tagsNotificationToken_)
        DQCancelUpdates(tagsNotificationToken_);
}

// Adding the same observer twice has no effect. A new one is served through _postState, so the
// observers already present are told again too.
void HTApplicationRestrictionController::addObserver(const std::shared_ptr<HTApplicationRestrictionObserver>& observer)
{
    FN_ASSERT(observer != nullptr, "observer cannot be nil");
    if (observers_.contains(observer))
        return;
    observers_.add(observer);
    if (canPostRestrictionState_)
        _postState();
}

void HTApplicationRestrictionController::removeObserver(const HTApplicationRestrictionObserver* observer)
{
    observers_.remove(observer);
}

// Answers false for everything until the first computation has filled the set.
bool HTApplicationRestrictionController::isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const
{
    return restrictedIdentifiers_ && restrictedIdentifiers_->contains(bundleIdentifier);
}

bool HTApplicationRestrictionController::isValidTag(const std::string& tag)
{
    // The device is asked about a tag once: try_emplace stores false for a new tag and reports
    // whether the answer still has to be fetched. Later calls use the stored answer, for invalid
    // tags as well.
    auto [entry, inserted] = tagValidity_.try_emplace(tag, false);
    if (inserted)
        entry->second = DQIsQuestionValid(tag);
    return entry->second;
}

void HTApplicationRestrictionController::noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(
    const std::set<std::string>& added, const std::set<std::string>& modified, const std::set<std::string>& removed)
{
    const std::set<std::string> enabledBefore = enabledTags_;
    const auto unionOfTags = [this] {
        std::set<std::string> tags;
        for (const auto& [identifier, valid] : validTagsByIdentifier_)
            tags.insert(valid.begin(), valid.end());
        return tags;
    };
    const std::set<std::string> tagsBefore = unionOfTags();
    bool ranksChanged = false;
    for (const std::string& identifier : removed) {
        validTagsByIdentifier_.erase(identifier);
        // The erase stands left of the || so that it runs even when ranksChanged is already true.
        ranksChanged = ratingRanksByIdentifier_.erase(identifier) > 0 || ranksChanged;
    }
    auto source = dataSource_.lock();
    // An identifier the source cannot resolve keeps whatever tags and rank were recorded before.
    const auto noteApplication = [&](const std::string& identifier) {
        auto application = source ? source->applicationWithBundleIdentifier(identifier) : nullptr;
        if (!application)
            return;
        std::vector<std::string> valid;
        for (const std::string& tag : application->tags())
            if (isValidTag(tag))
                valid.push_back(tag);
        if (valid.empty())
            validTagsByIdentifier_.erase(identifier);
        else
            validTagsByIdentifier_[identifier] = std::move(valid);
        // System applications carry no rank here, so the maximum rating never restricts them; a
        // rank left from before is dropped and counts as a change.
        if (application->isSystemApplication()) {
            ranksChanged = ratingRanksByIdentifier_.erase(identifier) > 0 || ranksChanged;
            return;
        }
        const std::int64_t rank = application->ratingRank();
        // try_emplace leaves an existing rank alone, so a stored 2 against a new 5 gives a
        // mismatch and is overwritten. An equal rank changes nothing and spares the recomputation.
        if (auto [entry, inserted] = ratingRanksByIdentifier_.try_emplace(identifier, rank); inserted || entry->second != rank) {
            entry->second = rank;
            ranksChanged = true;
        }
    };
    // Each application once; the order does not matter.
    for (const std::string& identifier : added)
        noteApplication(identifier);
    for (const std::string& identifier : modified)
        if (!added.contains(identifier))
            noteApplication(identifier);
    const std::set<std::string> tags = unionOfTags();
    // An unchanged union of tags keeps the current registration and its answers. Otherwise the
    // answers are rebuilt from empty, so tags that no application carries any more drop out of
    // enabledTags_.
    if (!(tagsNotificationToken_ && tags == tagsBefore)) {
        if (tagsNotificationToken_)
            DQCancelUpdates(tagsNotificationToken_);
        tagsNotificationToken_ = 0;
        enabledTags_.clear();
        if (!tags.empty()) {
            const std::vector<std::string> keys(tags.begin(), tags.end());
            // Registering before the answers are read means a change falling between the two is
            // still reported.
            tagsNotificationToken_ = DQRegisterForUpdates(keys, FNQueue::main(), [weakSelf = weak_from_this()](const std::string& tag) {
                if (auto self = std::static_pointer_cast<HTApplicationRestrictionController>(weakSelf.lock()))
                    self->_tagAnswerDidChange(tag);
            });
            const FNValue answers = DQCopyMultipleAnswers(keys);
            FNLog("Application tags answered: %@", answers);
            for (const std::string& tag : keys)
                if (answers[tag].isBoolean() && answers[tag].boolValue())
                    enabledTags_.insert(tag);
        }
    }
    // A changed restricted set is posted by the update itself; force covers the case where that
    // set stays the same but the tags differ. Both kinds of change so share one post.
    if (ranksChanged)
        _updateRestrictionsForce(enabledTags_ != enabledBefore);
    else if (enabledTags_ != enabledBefore)
        _postState();
}

void HTApplicationRestrictionController::_tagAnswerDidChange(const std::string& tag)
{
    const FNValue answer = DQCopyAnswer(tag);
    const bool enabled = answer.isBoolean() && answer.boolValue();
    FNLog("Application tag %@ was %@, answer now %@", tag, enabledTags_.contains(tag) ? "enabled" : "disabled", answer);
    if (enabled)
        enabledTags_.insert(tag);
    else
        enabledTags_.erase(tag);
    _postState();
}

// Rebuilds the set from nothing each time, so an identifier that no source names any more is
// released.
void HTApplicationRestrictionController::_updateRestrictionsForce(bool force)
{
    auto connection = MNProfileConnection::sharedConnection();
    std::set<std::string> restricted = identifiersIn(connection->effectiveValueForSetting(MNSettingRestrictedAppBundleIDs));
    auto source = dataSource_.lock();
    // An allow-list restricts every known identifier it leaves out: with a, b and c installed and
    // only b allowed, a and c are added. An empty array therefore restricts them all, while a
    // value that is not an array sets no limit.
    if (const FNValue allowed = connection->effectiveValueForSetting(MNSettingWhitelistedAppBundleIDs); allowed.isArray() && source) {
        const std::set<std::string> allowedIdentifiers = identifiersIn(allowed);
        for (const std::string& identifier : source->allBundleIdentifiers())
            if (!allowedIdentifiers.contains(identifier))
                restricted.insert(identifier);
    }
    // Only ranks above the maximum are caught: with a maximum of 3, rank 3 stays and rank 4 is
    // restricted.
    if (const std::optional<std::int64_t> maximum = connection->effectiveValueForSetting(MNFeatureMaximumAppsRating).asInteger())
        for (const auto& [identifier, rank] : ratingRanksByIdentifier_)
            if (rank > *maximum)
                restricted.insert(identifier);
    const std::set<std::string> carrier = identifiersIn(HTDefaults::externalDefaults()->carrierDefaults()->disabledApplicationIDs());
    restricted.insert(carrier.begin(), carrier.end());
    // On the first run the optional is empty, so even an empty result is stored and goes on to the
    // post below.
    if (restrictedIdentifiers_ && *restrictedIdentifiers_ == restricted) {
        if (force)
            _postState();
        return;
    }
    // Stored before the loop, so queries already see the new restriction while the running
    // applications are being ended.
    restrictedIdentifiers_ = restricted;
    for (const std::string& identifier : restricted) {
        auto application = source ? source->applicationWithBundleIdentifier(identifier) : nullptr;
        if (!application || !application->isRunning())
            continue;
        FNLog("Killing %@ because it has been disabled", identifier);
        HTWorkspaceTerminateApplicationByUser(application, true, "app has been disabled/restricted");
    }
    _postState();
}

void HTApplicationRestrictionController::updateVisibilityPreferences()
{
    auto settings = HTDefaults::localDefaults()->applicationDefaults();
    const bool showInternal = settings->shouldShowInternalApplications();
    const bool showAllSystem = settings->shouldShowNonDefaultSystemApplications() || !hasHideNonDefaultApplicationsCapability_;
    if (showInternal == showInternalApplications_ && showAllSystem == showAllSystemApplications_)
        return;
    showInternalApplications_ = showInternal;
    showAllSystemApplications_ = showAllSystem;
    _postState();
}

void HTApplicationRestrictionController::beginPostingChanges()
{
    if (canPostRestrictionState_)
        return;
    // These steps may reach _postState, which returns early while the flag is off; the observers
    // then get one complete state once it is set.
    updateVisibilityPreferences();
    if (!restrictedIdentifiers_)
        _updateRestrictionsForce(false);
    canPostRestrictionState_ = true;
    _postState();
}

void HTApplicationRestrictionController::_postState()
{
    // The list is a copy, so an observer may add or remove observers while it is being told.
    const auto observers = observers_.allObjects();
    if (observers.empty() || !canPostRestrictionState_)
        return;
    std::set<std::string> visible = enabledTags_;
    if (showInternalApplications_)
        visible.insert(HTInternalAppTag);
    if (showAllSystemApplications_)
        visible.insert(HTNonDefaultSystemAppTag);
    std::set<std::string> hidden = restrictedIdentifiers_.value_or(std::set<std::string>());
    hidden.insert("hidden");
    if (auto source = dataSource_.lock()) {
        const std::set<std::string> overridden = source->bundleIdentifiersWithVisibilityOverrideHidden();
        hidden.insert(overridden.begin(), overridden.end());
    }
    for (const auto& observer : observers)
        observer->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(*this, visible, hidden);
}
