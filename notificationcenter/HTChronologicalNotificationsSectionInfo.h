#pragma once

#include "foundation/FNDate.h"
#include "notificationcenter/HTPOSectionInfo.h"

#include <memory>
#include <optional>
#include <string>

// The section of one calendar day when notifications are listed by day: it stands for the
// start of that day, so every time of the day gives the same section; its title names the day.
class HTChronologicalNotificationsSectionInfo : public HTPOSectionInfo {
public:
    // Made for an FNDateObject (any other object is a programming error), for the start of its day.
    static std::shared_ptr<HTChronologicalNotificationsSectionInfo> infoWithRepresentedObject(const std::shared_ptr<FNObject>& object);
    explicit HTChronologicalNotificationsSectionInfo(std::shared_ptr<FNObject> startOfDay);

    FNDate representedDate() const;
    static std::string identifierForSectionInfoWithDate(std::optional<FNDate> date);
    static std::string _identifierForSectionInfoWithRepresentedDate(FNDate date);
    static std::string _titleForDate(FNDate date);
    const std::string& title();
    void invalidateTitle() { title_.reset(); }

    // HTInterfaceItemInfo
    std::string identifier() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
    std::string description() const override;

private:
    std::optional<std::string> title_;
};
