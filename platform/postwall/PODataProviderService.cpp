#include "postwall/PODataProviderService.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "ports/MPPort.h"
#include "ports/MPPropertyListMessage.h"
#include "postwall/POAction.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/PORemoteDataProvider.h"
#include "postwall/POSectionInfo.h"

namespace {

constexpr std::size_t kMaximumTextLength = 4096;
constexpr std::size_t kMaximumSections = 256;

// A process's section as the service declares it for that process: alerts as banners.
class POServiceProvider : public PORemoteDataProvider {
public:
    explicit POServiceProvider(std::string section) : section_(std::move(section)) {}
    std::string sectionIdentifier() override { return section_; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override
    {
        auto info = POSectionInfo::defaultSectionInfoForType(0);
        info->setSectionID(section_);
        return info;
    }

private:
    const std::string section_;
};

std::optional<std::string> textOf(const FNValue& request, const char* key)
{
    const FNValue& value = request[key];
    if (value.isNull())
        return std::string();
    if (!value.isString() || value.stringValue().size() > kMaximumTextLength)
        return std::nullopt;
    return value.stringValue();
}

} // namespace

std::shared_ptr<PODataProviderService> PODataProviderService::start(std::shared_ptr<PODataProviderConnection> connection,
                                                                     SectionResolver resolver)
{
    auto port = MPBootstrap::registerName(connection->serviceName());
    if (!port)
        return nullptr;
    auto service = std::shared_ptr<PODataProviderService>(new PODataProviderService);
    service->connection_ = std::move(connection);
    service->resolver_ = std::move(resolver);
    service->port_ = std::move(port);
    std::weak_ptr<PODataProviderService> weakService = service;
    service->source_ = MPMainRunLoopSourceForPort(service->port_, [weakService] {
        if (auto strong = weakService.lock())
            strong->serve();
    });
    return service;
}

PODataProviderService::~PODataProviderService()
{
    if (source_)
        source_->invalidate();
}

void PODataProviderService::serve()
{
    auto message = port_->tryReceive();
    if (!message)
        return;
    if (port_->queuedCount())
        source_->signal();
    auto request = MPPropertyListOfMessage(*message, kPODataProviderRequest);
    const FNValue reply = request ? answer(*request, message->sender)
                                  : FNValue::dictionary({{"error", "a request is a dictionary out of line"}});
    if (reply["error"].isString())
        FNLog("The bulletin server refused a request: %@", reply["error"].stringValue());
    MPReplyWithPropertyList(message->replyTo, kPODataProviderReply, reply);
}

FNValue PODataProviderService::answer(const FNValue& request, const std::shared_ptr<GWAuditToken>& sender)
{
    const auto refuse = [](const std::string& reason) { return FNValue::dictionary({{"error", reason}}); };
    const std::optional<std::string> section = resolver_ ? resolver_(sender) : std::nullopt;
    if (!section || section->empty())
        return refuse("only a process the device knows publishes bulletins");
    const std::string action = request["action"].stringValue();
    const auto identifier = textOf(request, "identifier");
    const auto title = textOf(request, "title");
    const auto message = textOf(request, "message");
    if (!identifier || identifier->empty() || !title || !message)
        return refuse("a bulletin needs an identifier, and its title and message are texts");

    auto proxy = proxies_.find(*section);
    if (proxy == proxies_.end()) {
        if (action != "post")
            return refuse("no bulletin " + *identifier + " was posted for " + *section);
        if (proxies_.size() >= kMaximumSections)
            return refuse("too many sections publish through this service");
        auto provider = std::make_shared<POServiceProvider>(*section);
        auto made = connection_->addDataProvider(provider);
        if (!made)
            return refuse("the bulletin server did not take the section " + *section);
        providers_[*section] = std::move(provider);
        proxy = proxies_.emplace(*section, std::move(made)).first;
    }
    if (action == "withdraw") {
        proxy->second->withdrawBulletinWithPublisherBulletinID(*identifier);
        return FNValue::dictionary();
    }
    if (action != "post" && action != "update")
        return refuse("an action is post, update or withdraw");
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setPublisherBulletinID(*identifier);
    bulletin->setTitle(*title);
    bulletin->setMessage(*message);
    bulletin->setDate(FNClock::current().now().timeIntervalSinceReferenceDate);
    auto open = POAction::action();
    open->setLaunchBundleID(*section);
    bulletin->setDefaultAction(open);
    if (action == "post")
        proxy->second->addBulletinInterrupt(bulletin, request["interrupt"].boolValue(true));
    else
        proxy->second->modifyBulletin(bulletin);
    return FNValue::dictionary();
}
