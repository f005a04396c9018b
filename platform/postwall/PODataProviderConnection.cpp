#include "postwall/PODataProviderConnection.h"

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"

#include <utility>

std::optional<POSectionParameters> PORemoteDataProvider::sectionParameters()
{
    return std::nullopt;
}

namespace {

// What any surface can show of a provider's texts (a banner's two lines, a list's four, an
// alert's sheet), in bytes: more is cut here, so measuring and drawing never see megabytes.
constexpr std::size_t kPOProviderTitleLimit = 256;
constexpr std::size_t kPOProviderMessageLimit = 2048;

// The text cut between two characters at the limit, an ellipsis marking the cut.
template <typename Get, typename Set>
void poCutProviderText(POBulletinRequest& bulletin, Get get, Set set, std::size_t limit, const char* name)
{
    const std::string& text = (bulletin.*get)();
    if (text.size() <= limit)
        return;
    FNLog("Cutting the %@ of bulletin %@ from %@ bytes to %@", std::string(name), bulletin.publisherBulletinID(),
          std::to_string(text.size()), std::to_string(limit));
    (bulletin.*set)(std::string(FNStringPrefixOnCharacterBoundary(text, limit - 3)) + "\xE2\x80\xA6");
}

} // namespace

void PODataProviderProxy::_prepare(const std::shared_ptr<POBulletinRequest>& bulletin) const
{
    poCutProviderText(*bulletin, &POBulletin::title, &POBulletin::setTitle, kPOProviderTitleLimit, "title");
    poCutProviderText(*bulletin, &POBulletin::subtitle, &POBulletin::setSubtitle, kPOProviderTitleLimit, "subtitle");
    poCutProviderText(*bulletin, &POBulletin::topic, &POBulletin::setTopic, kPOProviderTitleLimit, "topic");
    poCutProviderText(*bulletin, &POBulletin::message, &POBulletin::setMessage, kPOProviderMessageLimit, "message");
    // A provider publishes only into its own section.
    if (!bulletin->sectionID().empty() && bulletin->sectionID() != sectionID_)
        FNLog("Data provider for section %@ published a bulletin for section %@; kept in its own", sectionID_, bulletin->sectionID());
    bulletin->setSectionID(sectionID_);
    // The server knows a bulletin by an identifier of its own, always made here from the section
    // and the provider's identifier (unique only within its section): one the provider names could
    // be another section's bulletin.
    const std::string serverID = sectionID_ + "/" + bulletin->publisherBulletinID();
    if (!bulletin->bulletinID().empty() && bulletin->bulletinID() != serverID)
        FNLog("Data provider for section %@ named its bulletin %@; known as %@", sectionID_, bulletin->bulletinID(), serverID);
    bulletin->setBulletinID(serverID);
}

void PODataProviderProxy::addBulletinForDestinations(const std::shared_ptr<POBulletinRequest>& bulletin,
                                                     std::uint32_t destinations)
{
    if (!bulletin)
        return;
    _prepare(bulletin);
    FNQueue::main()->async([bulletin, destinations] {
        POServer::sharedInstance()->publishBulletinForDestinations(bulletin, destinations);
    });
}

void PODataProviderProxy::addBulletinInterrupt(const std::shared_ptr<POBulletinRequest>& bulletin, bool interrupt)
{
    addBulletinForDestinations(bulletin, interrupt ? kInterruptDestinations : kQuietDestinations);
}

void PODataProviderProxy::modifyBulletin(const std::shared_ptr<POBulletinRequest>& bulletin)
{
    if (!bulletin)
        return;
    _prepare(bulletin);
    FNQueue::main()->async([bulletin] { POServer::sharedInstance()->modifyBulletin(bulletin); });
}

template <typename Matches> void PODataProviderProxy::_withdrawWhere(Matches matches) const
{
    FNQueue::main()->async([sectionID = sectionID_, matches] {
        auto server = POServer::sharedInstance();
        for (const auto& bulletin : server->_bulletinsInSection(sectionID))
            if (matches(*bulletin))
                server->withdrawBulletinWithID(bulletin->bulletinID());
    });
}

void PODataProviderProxy::withdrawBulletinWithPublisherBulletinID(const std::string& publisherBulletinID)
{
    FNQueue::main()->async([sectionID = sectionID_, publisherBulletinID] {
        auto server = POServer::sharedInstance();
        for (const std::string& identifier : server->bulletinIDsWithPublisherBulletinIDInSection(publisherBulletinID, sectionID))
            server->withdrawBulletinWithID(identifier);
    });
}

void PODataProviderProxy::withdrawBulletinsWithRecordID(const std::string& recordID)
{
    _withdrawWhere([recordID](const POBulletin& bulletin) { return bulletin.recordID() == recordID; });
}

void PODataProviderProxy::updateSectionInfoWithHandler(SectionInfoHandler handler)
{
    if (!handler)
        return;
    FNQueue::main()->async([sectionID = sectionID_, handler = std::move(handler)] {
        auto server = POServer::sharedInstance();
        auto updated = handler(server->sectionInfoForSectionID(sectionID));
        if (!updated)
            return;
        // A provider keeps to its own section.
        updated->setSectionID(sectionID);
        server->setSectionInfo(updated);
    });
}

PODataProviderConnection::PODataProviderConnection(std::string serviceName)
    : PODataProviderConnection(std::move(serviceName), nullptr)
{
}

PODataProviderConnection::PODataProviderConnection(std::string serviceName, std::shared_ptr<FNQueue> queue)
    : serviceName_(std::move(serviceName)),
      queue_(queue ? std::move(queue) : FNQueue::serial("com.varnel.postwall.dataprovider." + serviceName_))
{
}

PODataProviderConnection::~PODataProviderConnection() = default;

std::shared_ptr<PODataProviderProxy> PODataProviderConnection::addDataProvider(const std::shared_ptr<PORemoteDataProvider>& provider)
{
    if (!provider)
        return nullptr;
    const std::string sectionID = provider->sectionIdentifier();
    if (sectionID.empty()) {
        FNLog("Refusing a data provider on %@ without a section identifier", serviceName_);
        return nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        providers_[sectionID] = provider;
    }
    auto proxy = std::make_shared<PODataProviderProxy>(
        sectionID, std::static_pointer_cast<PODataProviderConnection>(shared_from_this()));
    // The section is declared on the queue, as every question is; the server takes it on the main
    // queue, and only then is the provider told it is loaded (it may look at what the server kept).
    std::weak_ptr<PODataProviderConnection> weakSelf = std::static_pointer_cast<PODataProviderConnection>(shared_from_this());
    _ask(sectionID, [sectionID, weakSelf](PORemoteDataProvider& asked) {
        auto info = asked.defaultSectionInfo();
        if (!info)
            info = std::make_shared<POSectionInfo>(sectionID, 0);
        info->setSectionID(sectionID);
        if (!info->displayName())
            info->setDisplayName(asked.sectionDisplayName());
        std::vector<POSubsectionInfo> subsections;
        for (const auto& subsection : asked.defaultSubsectionInfos())
            if (subsection && subsection->subsectionID())
                subsections.push_back({*subsection->subsectionID(), subsection->showsInLockScreen(), subsection->showsMessagePreview()});
        info->setSubsections(std::move(subsections));
        const std::optional<POSectionParameters> parameters = asked.sectionParameters();
        FNQueue::main()->async([info, parameters, sectionID, weakSelf] {
            auto server = POServer::sharedInstance();
            server->_loadDefaultSectionInfo(info);
            server->_setDataProviderConnectionForSectionID(weakSelf, sectionID);
            if (parameters)
                server->setParametersForSectionID(*parameters, sectionID);
            if (auto self = weakSelf.lock())
                self->_ask(sectionID, [](PORemoteDataProvider& loaded) { loaded.dataProviderDidLoad(); });
        });
    });
    return proxy;
}

std::shared_ptr<PORemoteDataProvider> PODataProviderConnection::dataProviderForSectionID(const std::string& sectionID) const
{
    std::lock_guard lock(mutex_);
    auto found = providers_.find(sectionID);
    return found == providers_.end() ? nullptr : found->second;
}

void PODataProviderConnection::_ask(const std::string& sectionID, Ask ask)
{
    auto provider = dataProviderForSectionID(sectionID);
    if (!provider) {
        FNLog("No data provider for section %@", sectionID);
        return;
    }
    queue_->async([provider, ask = std::move(ask)] { ask(*provider); });
}

FNValue PODataProviderConnection::_lastClearedInfo(const std::string& sectionID) const
{
    std::lock_guard lock(mutex_);
    auto found = lastCleared_.find(sectionID);
    return found == lastCleared_.end() ? FNValue() : found->second;
}

void PODataProviderConnection::requestBulletinsForSectionID(
    const std::string& sectionID, const POBulletinRequestParameters& parameters,
    std::function<void(std::optional<PORemoteDataProvider::Bulletins>)> completion)
{
    const FNValue lastCleared = _lastClearedInfo(sectionID);
    _ask(sectionID, [parameters, lastCleared, completion = std::move(completion)](PORemoteDataProvider& asked) {
        auto bulletins = asked.bulletinsWithRequestParametersLastCleared(parameters, lastCleared);
        if (completion)
            FNQueue::main()->async([completion, bulletins = std::move(bulletins)] { completion(bulletins); });
    });
}

void PODataProviderConnection::_clear(const std::string& sectionID,
                                      std::function<FNValue(PORemoteDataProvider&, const FNValue&)> clear,
                                      std::function<void(FNValue)> completion)
{
    const FNValue lastCleared = _lastClearedInfo(sectionID);
    std::weak_ptr<PODataProviderConnection> weakSelf = std::static_pointer_cast<PODataProviderConnection>(shared_from_this());
    _ask(sectionID, [weakSelf, sectionID, lastCleared, clear = std::move(clear), completion = std::move(completion)](
                        PORemoteDataProvider& asked) {
        FNValue info = clear(asked, lastCleared);
        if (auto self = weakSelf.lock()) {
            std::lock_guard lock(self->mutex_);
            self->lastCleared_[sectionID] = info;
        }
        if (completion)
            FNQueue::main()->async([completion, info] { completion(info); });
    });
}

void PODataProviderConnection::clearAllBulletinsForSectionID(const std::string& sectionID, std::function<void(FNValue)> completion)
{
    _clear(
        sectionID,
        [](PORemoteDataProvider& asked, const FNValue& last) { return asked.clearedInfoForClearingAllBulletinsWithLastClearedInfo(last); },
        std::move(completion));
}

void PODataProviderConnection::clearBulletinsForSectionIDFromDateToDate(const std::string& sectionID, double fromDate,
                                                                        double toDate, std::function<void(FNValue)> completion)
{
    _clear(
        sectionID,
        [fromDate, toDate](PORemoteDataProvider& asked, const FNValue& last) {
            return asked.clearedInfoForClearingBulletinsFromDateToDateLastClearedInfo(fromDate, toDate, last);
        },
        std::move(completion));
}

void PODataProviderConnection::clearBulletinsForSectionID(const std::string& sectionID,
                                                          std::vector<std::shared_ptr<POBulletin>> bulletins,
                                                          std::function<void(FNValue)> completion)
{
    _clear(
        sectionID,
        [bulletins = std::move(bulletins)](PORemoteDataProvider& asked, const FNValue& last) {
            return asked.clearedInfoForBulletinsLastClearedInfo(bulletins, last);
        },
        std::move(completion));
}

void PODataProviderConnection::sendMessageToSectionID(const std::string& sectionID, const std::string& name, const FNValue& userInfo)
{
    _ask(sectionID, [name, userInfo](PORemoteDataProvider& asked) { asked.receiveMessageWithNameUserInfo(name, userInfo); });
}

void PODataProviderConnection::handleBulletinActionResponse(const POBulletinResponse& response)
{
    _ask(response.sectionID, [response](PORemoteDataProvider& asked) { asked.handleBulletinActionResponse(response); });
}
