#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class POBulletin;
class POObserver;
class POSectionInfo;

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
    // A new copy of a published bulletin, told to the observers that have it.
    bool modifyBulletin(const std::shared_ptr<POBulletin>& bulletin);
    // The provider takes its bulletin back.
    bool withdrawBulletinWithID(const std::string& bulletinID);
    // The bulletins are gone without a word to each (their provider reset them, say).
    void invalidateBulletinIDs(const std::set<std::string>& bulletinIDs);
    std::uint32_t alertBehaviorOverrides() const { return overrides_; }
    void setAlertBehaviorOverrides(std::uint32_t overrides);
    void setSectionInfo(const std::shared_ptr<POSectionInfo>& info);
    void noteConnectionStateChanged(bool connected);

    // What the server holds now: each published bulletin on the feeds it is still on.
    std::uint32_t feedsOfBulletinWithID(const std::string& bulletinID) const;
    const std::vector<Response>& responses() const { return responses_; }
    // What the local gateway replied to the bulletin's last delivery: whether the user attends.
    std::optional<bool> userAttendingForBulletinID(const std::string& bulletinID) const;

    // Observers' requests (POObserver).
    void _removeBulletinsFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID, std::uint32_t feed);
    void _receiveResponse(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID);
    void _addObserver(POObserver* observer) { observers_.push_back(observer); }
    void _removeObserver(POObserver* observer);
    std::vector<std::shared_ptr<POSectionInfo>> _sectionInfos() const;

    void run() { running_ = true; }

private:
    struct Entry {
        std::shared_ptr<POBulletin> bulletin;
        std::uint32_t feeds = 0;
    };
    struct Publication {
        std::shared_ptr<POBulletin> bulletin;
        std::uint32_t feeds = 0;
        bool lightsAndSirens = false;
    };
    Entry* _entry(const std::string& bulletinID);
    void _deliver(const Publication& publication);
    template <typename Call> void _tell(std::uint32_t feeds, Call call);

    bool running_ = false;
    bool allowsPublication_ = false;
    std::uint32_t overrides_ = 0;
    std::vector<std::pair<std::string, Entry>> bulletins_;
    std::vector<Publication> waiting_;
    std::vector<std::shared_ptr<POSectionInfo>> sections_;
    std::vector<Response> responses_;
    std::map<std::string, bool> attending_;
    std::vector<POObserver*> observers_;
};

// The platform's entry points the shell's launch calls.
void POServerRun();
void POServerSetAllowsPublication(bool allows);
