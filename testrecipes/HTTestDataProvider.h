#pragma once

#include "foundation/FNObject.h"
#include "postwall/PORemoteDataProvider.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PODataProviderConnection;
class PODataProviderProxy;

// A made-up data provider of the section "com.varnel.hearth.test" ("Produce", with the
// subsections fruit and vegetable): each publication adds a numbered bulletin or, every second
// time, updates the one it added last. It keeps what it published until the server clears it.
// publish runs on the main thread, the server's questions on the connection's queue; the list
// is shared between them under a lock.
class HTTestDataProvider : public FNObject, public PORemoteDataProvider {
public:
    static constexpr const char* kSectionIdentifier = "com.varnel.hearth.test";
    static constexpr const char* kFruitSubsectionIdentifier = "com.varnel.hearth.test.fruit";
    static constexpr const char* kVegetableSubsectionIdentifier = "com.varnel.hearth.test.vegetable";
    static constexpr std::uint32_t kDestinations = 14;

    HTTestDataProvider();
    static std::shared_ptr<HTTestDataProvider> sharedInstance();

    void publish();
    // What it keeps, in publication order (copies of the list).
    std::vector<std::shared_ptr<POBulletinRequest>> bulletinRequests() const;

    // PORemoteDataProvider
    std::string sectionIdentifier() override { return kSectionIdentifier; }
    std::optional<std::string> sectionDisplayName() override { return "Produce"; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override;
    std::vector<std::shared_ptr<POSectionInfo>> defaultSubsectionInfos() override;
    std::optional<std::string> displayNameForSubsectionID(const std::string& subsectionID) override;
    std::optional<Bulletins> bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters& parameters,
                                                                      const FNValue& lastCleared) override;
    FNValue clearedInfoForClearingAllBulletinsWithLastClearedInfo(const FNValue& lastCleared) override;
    FNValue clearedInfoForClearingBulletinsFromDateToDateLastClearedInfo(double fromDate, double toDate,
                                                                        const FNValue& lastCleared) override;
    FNValue clearedInfoForBulletinsLastClearedInfo(const std::vector<std::shared_ptr<POBulletin>>& bulletins,
                                                   const FNValue& lastCleared) override;
    void dataProviderDidLoad() override;
    void receiveMessageWithNameUserInfo(const std::string& name, const FNValue& userInfo) override;
    FNValue attachmentPNGDataForRecordIDSizeConstraints(const std::string& recordID, const FNValue& constraints) override;
    double attachmentAspectRatioForRecordID(const std::string& recordID) override;
    void noteSectionInfoDidChange(const std::shared_ptr<POSectionInfo>& info) override;

private:
    void _init();

    std::shared_ptr<PODataProviderConnection> connection_;
    std::shared_ptr<PODataProviderProxy> proxy_;
    mutable std::mutex bulletinRequestsMutex_;
    std::vector<std::shared_ptr<POBulletinRequest>> bulletinRequests_;
};
