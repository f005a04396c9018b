#include "testrecipes/HTTestDataProvider.h"

#include "core/Hearth.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POSectionInfo.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// Publications of every instance, for the life of the process.
std::atomic<unsigned long> htTestDataProviderPublications{0};
const FNProcessStateReset kHTTestDataProviderResetPublications([] { htTestDataProviderPublications = 0; });

} // namespace

HTTestDataProvider::HTTestDataProvider() = default;

std::shared_ptr<HTTestDataProvider> HTTestDataProvider::sharedInstance()
{
    static FNProcessWide<HTTestDataProvider> shared([] {
        auto provider = std::make_shared<HTTestDataProvider>();
        provider->_init();
        return provider;
    });
    return shared.get();
}

void HTTestDataProvider::_init()
{
    FNLog("%s", "-[HTTestDataProvider init]");
    connection_ = Hearth::sharedApplicationIfExists() ? Hearth::sharedApplicationIfExists()->postwallConnection() : nullptr;
    if (connection_)
        proxy_ = connection_->addDataProvider(std::static_pointer_cast<HTTestDataProvider>(shared_from_this()));
}

std::vector<std::shared_ptr<POBulletinRequest>> HTTestDataProvider::bulletinRequests() const
{
    std::lock_guard lock(bulletinRequestsMutex_);
    return bulletinRequests_;
}

void HTTestDataProvider::publish()
{
    const unsigned long count = ++htTestDataProviderPublications;
    const std::string identifier = std::to_string(count / 2);
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    std::shared_ptr<POBulletinRequest> kept;
    std::shared_ptr<POBulletinRequest> added;
    {
        std::lock_guard lock(bulletinRequestsMutex_);
        auto found = std::ranges::find_if(bulletinRequests_, [&](const auto& request) {
            return request->publisherBulletinID() == identifier;
        });
        if (found != bulletinRequests_.end()) {
            kept = *found;
            kept->setDate(now);
            kept->setMessage(kept->message() + " [UPDATE]");
        } else {
            added = std::make_shared<POBulletinRequest>();
            added->setTitle(FNFormat("Notification %@", identifier));
            added->setMessage("Message");
            added->setSectionID(kSectionIdentifier);
            added->setDate(now);
            added->setPublisherBulletinID(identifier);
            added->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.calendar", nullptr));
            added->setSubsectionIDs({kFruitSubsectionIdentifier});
            added->setSupplementaryActions({POAction::actionWithIdentifierTitle("ripe", "Ripe"),
                                            POAction::actionWithIdentifierTitle("rotten", "Rotten")});
            bulletinRequests_.push_back(added);
        }
    }
    if (!proxy_)
        return;
    if (kept)
        proxy_->modifyBulletin(kept);
    else
        proxy_->addBulletinForDestinations(added, kDestinations);
}

std::shared_ptr<POSectionInfo> HTTestDataProvider::defaultSectionInfo()
{
    auto info = std::make_shared<POSectionInfo>(kSectionIdentifier, 63);
    info->setInfoType(0);
    return info;
}

std::vector<std::shared_ptr<POSectionInfo>> HTTestDataProvider::defaultSubsectionInfos()
{
    std::vector<std::shared_ptr<POSectionInfo>> infos;
    for (const char* subsection : {kFruitSubsectionIdentifier, kVegetableSubsectionIdentifier}) {
        auto info = std::make_shared<POSectionInfo>(kSectionIdentifier, 0);
        info->setInfoType(2);
        info->setSubsectionID(subsection);
        info->setSuppressedSettings(0xFFFFFFFFu);
        info->setAlertType(0);
        infos.push_back(std::move(info));
    }
    return infos;
}

std::optional<std::string> HTTestDataProvider::displayNameForSubsectionID(const std::string& subsectionID)
{
    if (subsectionID == kFruitSubsectionIdentifier)
        return "Fruit";
    if (subsectionID == kVegetableSubsectionIdentifier)
        return "Vegetable";
    return std::nullopt;
}

std::optional<PORemoteDataProvider::Bulletins>
HTTestDataProvider::bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters& parameters, const FNValue&)
{
    // The clock's summaries of today and tomorrow are not this section's business.
    if (parameters.publisherDestination == 16 || parameters.publisherDestination == 32)
        return std::nullopt;
    return bulletinRequests();
}

FNValue HTTestDataProvider::clearedInfoForClearingAllBulletinsWithLastClearedInfo(const FNValue&)
{
    FNLog("%s", "-[HTTestDataProvider clearedInfoForClearingAllBulletinsWithLastClearedInfo:]");
    std::lock_guard lock(bulletinRequestsMutex_);
    bulletinRequests_.clear();
    return FNValue(FNDate::now());
}

FNValue HTTestDataProvider::clearedInfoForClearingBulletinsFromDateToDateLastClearedInfo(double fromDate, double toDate,
                                                                                        const FNValue&)
{
    FNLog("%s %@ to %@", "-[HTTestDataProvider clearedInfoForClearingBulletinsFromDate:toDate:lastClearedInfo:]",
          FNValue(FNDate{fromDate}), FNValue(FNDate{toDate}));
    std::lock_guard lock(bulletinRequestsMutex_);
    std::erase_if(bulletinRequests_, [&](const auto& request) {
        const std::optional<double> when = request->recencyDate() ? request->recencyDate() : request->date();
        return when && *when >= fromDate && *when < toDate;
    });
    return FNValue(FNDate::now());
}

FNValue HTTestDataProvider::clearedInfoForBulletinsLastClearedInfo(const std::vector<std::shared_ptr<POBulletin>>& bulletins,
                                                                   const FNValue&)
{
    FNLog("%s %@", "-[HTTestDataProvider clearedInfoForBulletins:lastClearedInfo:]", POBulletinsDescription(bulletins));
    std::lock_guard lock(bulletinRequestsMutex_);
    for (const auto& bulletin : bulletins) {
        auto request = std::dynamic_pointer_cast<POBulletinRequest>(bulletin);
        if (!request)
            continue;
        std::erase_if(bulletinRequests_, [&](const auto& kept) {
            return kept->publisherBulletinID() == request->publisherBulletinID();
        });
    }
    return FNValue(FNDate::now());
}

void HTTestDataProvider::dataProviderDidLoad()
{
    FNLog("%s", "-[HTTestDataProvider dataProviderDidLoad]");
}

void HTTestDataProvider::receiveMessageWithNameUserInfo(const std::string& name, const FNValue& userInfo)
{
    FNLog("%s %@ %@", "-[HTTestDataProvider receiveMessageWithName:userInfo:]", name, userInfo);
}

FNValue HTTestDataProvider::attachmentPNGDataForRecordIDSizeConstraints(const std::string&, const FNValue&)
{
    FNLog("%s", "-[HTTestDataProvider attachmentPNGDataForRecordID:sizeConstraints:]");
    return FNValue();
}

double HTTestDataProvider::attachmentAspectRatioForRecordID(const std::string&)
{
    FNLog("%s", "-[HTTestDataProvider attachmentAspectRatioForRecordID:]");
    return 0;
}

void HTTestDataProvider::noteSectionInfoDidChange(const std::shared_ptr<POSectionInfo>& info)
{
    FNLog("%s %@", "-[HTTestDataProvider noteSectionInfoDidChange:]", info);
}
