#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class POBulletin;
class POBulletinRequest;
class POSectionInfo;
class POSortDescriptor;
struct POSectionParameters;

// What a provider asks of a bulletin it publishes. Asked to alert (either bit), the bulletin
// alerts once, as its section's alert style says (a banner, a modal alert, or not at all); it is
// listed unless it is only a summary; it waits on the lock screen when its section and
// subsections show there; it sounds once; the two summaries go to the Today page.
inline constexpr std::uint32_t POBulletinDestinationList = 0x1;
inline constexpr std::uint32_t POBulletinDestinationAlert = 0x2;
inline constexpr std::uint32_t POBulletinDestinationModalAlert = 0x4;
inline constexpr std::uint32_t POBulletinDestinationLockScreen = 0x8;
inline constexpr std::uint32_t POBulletinDestinationTodaySummary = 0x10;
inline constexpr std::uint32_t POBulletinDestinationTomorrowSummary = 0x20;
inline constexpr std::uint32_t POBulletinDestinationSound = 0x40;

// What the server asks for when it wants a provider's bulletins: for which of its destinations.
struct POBulletinRequestParameters {
    std::uint32_t publisherDestination = 0;
};

// A person's answer to one of a provider's bulletins, as the server hands it to the provider.
struct POBulletinResponse {
    std::string actionID;
    std::string bulletinID;
    std::string bulletinPublisherID;
    std::string sectionID;
};

// A data provider running in the process, registered through a data-provider connection: it
// names its section and answers the server's questions. Every operation is called on the
// connection's queue; those a provider leaves alone answer nothing. A "cleared info" is what
// the provider wants remembered of a clearing (a date, say); the server hands it back next time.
class PORemoteDataProvider {
public:
    using Bulletins = std::vector<std::shared_ptr<POBulletinRequest>>;

    virtual ~PORemoteDataProvider() = default;

    virtual std::string sectionIdentifier() = 0;
    virtual std::optional<std::string> sectionDisplayName() { return std::nullopt; }
    virtual std::shared_ptr<POSectionInfo> defaultSectionInfo() { return nullptr; }
    virtual std::vector<std::shared_ptr<POSectionInfo>> defaultSubsectionInfos() { return {}; }
    virtual std::optional<std::string> displayNameForSubsectionID(const std::string&) { return std::nullopt; }
    virtual std::optional<Bulletins> bulletinsWithRequestParametersLastCleared(const POBulletinRequestParameters&, const FNValue&)
    {
        return std::nullopt;
    }
    virtual std::optional<Bulletins> bulletinsFilteredByCountLastCleared(std::uint32_t, std::uint32_t, const FNValue&)
    {
        return std::nullopt;
    }
    virtual std::vector<std::shared_ptr<POSortDescriptor>> sortDescriptors() { return {}; }
    virtual std::optional<POSectionParameters> sectionParameters();
    virtual FNValue clearedInfoForClearingAllBulletinsWithLastClearedInfo(const FNValue&) { return FNValue(); }
    virtual FNValue clearedInfoForClearingBulletinsFromDateToDateLastClearedInfo(double, double, const FNValue&) { return FNValue(); }
    virtual FNValue clearedInfoForBulletinsLastClearedInfo(const std::vector<std::shared_ptr<POBulletin>>&, const FNValue&)
    {
        return FNValue();
    }
    virtual void dataProviderDidLoad() {}
    virtual void receiveMessageWithNameUserInfo(const std::string&, const FNValue&) {}
    virtual FNValue attachmentPNGDataForRecordIDSizeConstraints(const std::string&, const FNValue&) { return FNValue(); }
    virtual double attachmentAspectRatioForRecordID(const std::string&) { return 0; }
    virtual void noteSectionInfoDidChange(const std::shared_ptr<POSectionInfo>&) {}
    virtual void handleBulletinActionResponse(const POBulletinResponse&) {}
};
