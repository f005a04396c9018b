#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "postwall/PORemoteDataProvider.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class PODataProviderConnection;

// What a provider publishes through: each call reaches the bulletin server on the main queue.
// Destinations say what the provider wants of a bulletin (POBulletinDestination...); the server's
// rules turn them into feeds.
class PODataProviderProxy : public FNObject {
public:
    PODataProviderProxy(std::string sectionID, std::weak_ptr<PODataProviderConnection> connection)
        : sectionID_(std::move(sectionID)), connection_(std::move(connection))
    {
    }
    // An interrupting bulletin is listed, alerts in its section's style, waits on the lock screen
    // and sounds; one that does not is only listed.
    static constexpr std::uint32_t kInterruptDestinations =
        POBulletinDestinationList | POBulletinDestinationAlert | POBulletinDestinationLockScreen | POBulletinDestinationSound;
    static constexpr std::uint32_t kQuietDestinations = POBulletinDestinationList;

    void addBulletinForDestinations(const std::shared_ptr<POBulletinRequest>& bulletin, std::uint32_t destinations);
    void addBulletinInterrupt(const std::shared_ptr<POBulletinRequest>& bulletin, bool interrupt);
    void modifyBulletin(const std::shared_ptr<POBulletinRequest>& bulletin);
    // Takes back the section's bulletin the provider published under that identifier, or every
    // bulletin of that record.
    void withdrawBulletinWithPublisherBulletinID(const std::string& publisherBulletinID);
    void withdrawBulletinsWithRecordID(const std::string& recordID);
    // The handler is given a copy of the section info the server keeps (nullptr when none) and
    // answers what the server keeps from now on (nullptr: leave it as it is). On the main queue.
    using SectionInfoHandler = std::function<std::shared_ptr<POSectionInfo>(const std::shared_ptr<POSectionInfo>&)>;
    void updateSectionInfoWithHandler(SectionInfoHandler handler);

    const std::string& sectionID() const { return sectionID_; }

private:
    void _prepare(const std::shared_ptr<POBulletinRequest>& bulletin) const;
    template <typename Matches> void _withdrawWhere(Matches matches) const;

    const std::string sectionID_;
    std::weak_ptr<PODataProviderConnection> connection_;
};

// An application's connection to the bulletin server for its in-process data providers: adding a
// provider declares its section (and subsections) and its section parameters to the server, tells
// the provider it is loaded once the server has taken them, and hands back the proxy it publishes
// through; the server's questions to a provider run on the connection's own serial queue and
// their answers come back on the main queue.
class PODataProviderConnection : public FNObject {
public:
    explicit PODataProviderConnection(std::string serviceName);
    // The server's questions run on the given serial queue (one of its own when none).
    PODataProviderConnection(std::string serviceName, std::shared_ptr<FNQueue> queue);
    ~PODataProviderConnection() override;

    std::shared_ptr<PODataProviderProxy> addDataProvider(const std::shared_ptr<PORemoteDataProvider>& provider);
    const std::string& serviceName() const { return serviceName_; }
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }
    std::shared_ptr<PORemoteDataProvider> dataProviderForSectionID(const std::string& sectionID) const;

    // The server's questions, asked of the section's provider on the queue; the completion runs on
    // the main queue (not at all for a section no provider of this connection has).
    void requestBulletinsForSectionID(const std::string& sectionID, const POBulletinRequestParameters& parameters,
                                      std::function<void(std::optional<PORemoteDataProvider::Bulletins>)> completion);
    void clearAllBulletinsForSectionID(const std::string& sectionID, std::function<void(FNValue)> completion);
    void clearBulletinsForSectionIDFromDateToDate(const std::string& sectionID, double fromDate, double toDate,
                                                  std::function<void(FNValue)> completion);
    void clearBulletinsForSectionID(const std::string& sectionID, std::vector<std::shared_ptr<POBulletin>> bulletins,
                                    std::function<void(FNValue)> completion);
    void sendMessageToSectionID(const std::string& sectionID, const std::string& name, const FNValue& userInfo);
    // A person answered one of the section's bulletins.
    void handleBulletinActionResponse(const POBulletinResponse& response);

private:
    using Ask = std::function<void(PORemoteDataProvider&)>;
    void _ask(const std::string& sectionID, Ask ask);
    FNValue _lastClearedInfo(const std::string& sectionID) const;
    void _clear(const std::string& sectionID, std::function<FNValue(PORemoteDataProvider&, const FNValue&)> clear,
                std::function<void(FNValue)> completion);

    const std::string serviceName_;
    std::shared_ptr<FNQueue> queue_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<PORemoteDataProvider>> providers_;
    std::map<std::string, FNValue> lastCleared_;
};
