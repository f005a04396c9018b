#pragma once

#include "foundation/FNObject.h"
#include "postwall/PORemoteDataProvider.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class POBulletin;
class PODataProviderConnection;
class POObserver;
class POSectionInfo;
class POSortDescriptor;
struct POSectionParameters;

// The bulletin server, run inside the shell's process: data providers publish, modify and
// withdraw bulletins for feeds; every live observer whose feed mask meets a bulletin's feeds is
// told. Nothing flows until the shell allows publication (once its consumers exist); what comes
// before waits, in order. It keeps the sections' settings, the alert-behaviour overrides (1 is
// quiet mode) and the users' responses. Main thread only.
class POServer : public FNObject {
public:
    struct Response {
        std::string bulletinID;
        std::string actionID;
        bool operator==(const Response&) const = default;
    };

    static std::shared_ptr<POServer> sharedInstance();

    bool isRunning() const { return running_; }
    bool allowsPublication() const { return allowsPublication_; }
    void setAllowsPublication(bool allows);

    // Publishes (or republishes, by identifier) a bulletin for the feeds, asking that it alert
    // with lights and sirens or not. A bulletin without identifier or section is refused.
    bool publishBulletinForFeedsPlayLightsAndSirens(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feeds,
                                                    bool playLightsAndSirens);
    // A provider's publication: its destinations routed to feeds by the rules above. Refused
    // (with a log line) when they route it nowhere, its section being off, say.
    bool publishBulletinForDestinations(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t destinations);
    // The feeds the rules route the bulletin's destinations to, and whether it alerts.
    std::pair<std::uint32_t, bool> feedsForBulletinDestinations(const POBulletin& bulletin, std::uint32_t destinations) const;
    // A new copy of a published bulletin, told to the observers that have it.
    bool modifyBulletin(const std::shared_ptr<POBulletin>& bulletin);
    // The provider takes its bulletin back.
    bool withdrawBulletinWithID(const std::string& bulletinID);
    // How far back (seconds, negative) a bulletin's date may lie before it expires: it is withdrawn
    // from its feeds then, checked at each publication and when the oldest comes due. Bulletins
    // without a date never expire; none expire until this is set.
    void setDefaultExpirationComponents(std::optional<double> components);
    const std::optional<double>& defaultExpirationComponents() const { return expirationComponents_; }
    // The bulletins are gone without a word to each (their provider reset them, say).
    void invalidateBulletinIDs(const std::set<std::string>& bulletinIDs);
    std::uint32_t alertBehaviorOverrides() const { return overrides_; }
    void setAlertBehaviorOverrides(std::uint32_t overrides);
    // Where quiet mode stands: 0 off, 1 on but not in force now (outside its scheduled hours), 2
    // in force. Observers hear each change.
    unsigned alertBehaviorOverrideState() const { return overrideState_; }
    void setAlertBehaviorOverrideState(unsigned state);
    void setSectionInfo(const std::shared_ptr<POSectionInfo>& info);
    // The section's application is gone: its bulletins are withdrawn from every feed, the lists
    // that follow sections hear it is off, and the server forgets its settings.
    void removeSectionWithID(const std::string& sectionID);
    // A copy of the section info the server keeps for the section, or nullptr.
    std::shared_ptr<POSectionInfo> sectionInfoForSectionID(const std::string& sectionID) const;
    // A loaded provider's declared section: taken only when the server keeps none for it yet.
    void _loadDefaultSectionInfo(const std::shared_ptr<POSectionInfo>& info);
    // Where the answers to a section's bulletins go: the connection of the section's provider.
    void _setDataProviderConnectionForSectionID(std::weak_ptr<PODataProviderConnection> connection, const std::string& sectionID);
    void noteConnectionStateChanged(bool connected);
    // How lists order the sections (0 by the section order, 1 by the latest bulletin, 2 as they
    // came), the user's order of sections, and what each section asks of lists; 1, none and the
    // defaults until set.
    int sectionOrderRule() const { return sectionOrderRule_; }
    void setSectionOrderRule(int rule);
    const std::optional<std::vector<std::string>>& sectionOrder() const { return sectionOrder_; }
    void setSectionOrder(std::vector<std::string> order);
    POSectionParameters parametersForSectionID(const std::string& sectionID) const;
    void setParametersForSectionID(const POSectionParameters& parameters, const std::string& sectionID);
    // Newest first unless a section was given its own.
    std::vector<std::shared_ptr<POSortDescriptor>> sortDescriptorsForSectionID(const std::string& sectionID) const;
    void setSortDescriptorsForSectionID(std::vector<std::shared_ptr<POSortDescriptor>> descriptors, const std::string& sectionID);

    // What the server holds now: each published bulletin on the feeds it is still on.
    std::uint32_t feedsOfBulletinWithID(const std::string& bulletinID) const;
    // What its provider asked of the bulletin (POBulletinDestination...); 0 when it was published
    // straight to feeds, or is not held.
    std::uint32_t publisherDestinationsOfBulletinWithID(const std::string& bulletinID) const;
    // The published bulletins of the section its provider names by that publisher identifier.
    std::vector<std::string> bulletinIDsWithPublisherBulletinIDInSection(const std::string& publisherBulletinID,
                                                                        const std::string& sectionID) const;
    const std::vector<Response>& responses() const { return responses_; }
    // What the local gateway replied to the bulletin's last delivery: whether the user attends.
    std::optional<bool> userAttendingForBulletinID(const std::string& bulletinID) const;

    // Observers' requests (POObserver).
    void _removeBulletinsFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID, std::uint32_t feed);
    void _receiveResponse(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID);
    void _addObserver(POObserver* observer) { observers_.push_back(observer); }
    void _removeObserver(POObserver* observer);
    std::vector<std::shared_ptr<POSectionInfo>> _sectionInfos() const;
    std::vector<std::shared_ptr<POSectionInfo>> _activeSectionInfos() const;
    std::vector<std::shared_ptr<POBulletin>> _bulletinsInSectionOnFeed(const std::string& sectionID, std::uint32_t feed) const;
    // Every published bulletin of the section, on any feed.
    std::vector<std::shared_ptr<POBulletin>> _bulletinsInSection(const std::string& sectionID) const;

    void run() { running_ = true; }

private:
    // A kept bulletin, with where the indexes file it: its section and place in publication
    // order, and its date when it has one.
    struct Entry {
        std::shared_ptr<POBulletin> bulletin;
        std::uint32_t feeds = 0;
        std::uint32_t destinations = 0;
        std::uint64_t sequence = 0;
        std::optional<double> date;
        std::string section;
        std::string publisherID;
    };
    struct Publication {
        std::shared_ptr<POBulletin> bulletin;
        std::uint32_t feeds = 0;
        bool lightsAndSirens = false;
    };
    Entry* _entry(const std::string& bulletinID);
    const Entry* _entry(const std::string& bulletinID) const;
    // Keeps (or replaces in its place) a bulletin on the feeds, filed in the indexes.
    void _keep(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feeds);
    void _index(const std::string& identifier, Entry& entry);
    void _unindex(const std::string& identifier, const Entry& entry);
    void _forget(const std::string& bulletinID);
    void _cancelExpirationCheck();
    // What the section's parameters ask of the bulletin's subtype goes on the bulletin.
    void _applySubtypeParameters(POBulletin& bulletin) const;
    // Whether the section's preview switches keep the bulletin's message private goes on the
    // bulletin; answers whether that changed.
    bool _applySectionPrivacy(POBulletin& bulletin) const;
    std::shared_ptr<POSectionInfo> _section(const std::string& sectionID) const;
    void _deliver(const Publication& publication);
    bool _isExpired(const POBulletin& bulletin) const;
    // Withdraws what has expired and schedules the next check for the oldest bulletin left.
    void _expireBulletins();
    template <typename Call> void _tell(std::uint32_t feeds, Call call);
    // Observers that follow sections: by feed bit 256, or by an open connection.
    template <typename Call> void _tellSectionObservers(Call call);

    bool running_ = false;
    std::optional<double> expirationComponents_;
    std::shared_ptr<FNCancellable> expirationCheck_;
    // The uptime the pending check is due at.
    std::optional<double> expirationDue_;
    std::shared_ptr<FNNotificationObservation> clockChange_;
    bool allowsPublication_ = false;
    std::uint32_t overrides_ = 0;
    unsigned overrideState_ = 0;
    // Keyed by bulletin identifier; each section's in publication order; the dated ones by date.
    std::unordered_map<std::string, Entry> bulletins_;
    std::map<std::string, std::map<std::uint64_t, std::string>> bySection_;
    std::set<std::pair<double, std::string>> byDate_;
    std::map<std::pair<std::string, std::string>, std::set<std::string>> byPublisherID_;
    std::uint64_t nextSequence_ = 0;
    // The destinations of the publication being taken in, for its entry.
    std::uint32_t publishingDestinations_ = 0;
    std::deque<Publication> waiting_;
    std::vector<std::shared_ptr<POSectionInfo>> sections_;
    int sectionOrderRule_ = 1;
    std::optional<std::vector<std::string>> sectionOrder_;
    std::map<std::string, POSectionParameters> parameters_;
    std::map<std::string, std::vector<std::shared_ptr<POSortDescriptor>>> sortDescriptors_;
    std::vector<Response> responses_;
    std::map<std::string, bool> attending_;
    std::vector<POObserver*> observers_;
    std::map<std::string, std::weak_ptr<PODataProviderConnection>> providerConnections_;
    // Sections whose info was given (not made up from a first bulletin).
    std::set<std::string> declaredSections_;
};

// The platform's entry points the shell's launch calls.
void POServerRun();
void POServerSetAllowsPublication(bool allows);
void POServerSetDefaultExpirationComponents(double components);
