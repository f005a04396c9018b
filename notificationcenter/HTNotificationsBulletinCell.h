#pragma once

#include "lockscreen-notifications/HTNotificationCell.h"

#include <memory>
#include <optional>
#include <string>

class PWColor;

// The cell of one bulletin in a notification-centre table: a notification cell drawn for the
// current graphics quality, whose separator goes away inside its section's run of rows, and which
// can show the bulletin as missed.
class HTNotificationsBulletinCell : public HTNotificationCell {
public:
    HTNotificationsBulletinCell(int style, std::optional<std::string> reuseIdentifier);

    static std::shared_ptr<PWColor> defaultColorForRelevanceDateForCurrentState();
    int graphicsQuality() const { return graphicsQuality_; }
    void setGraphicsQuality(int quality) { graphicsQuality_ = quality; }
    bool isMissed() const { return missed_; }
    void setMissed(bool missed) { missed_ = missed; }

    // HTNotificationCell
    std::shared_ptr<PWColor> defaultColorForRelevanceDate() const override;
    void setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label) override;
    void setEventDateLabel(const std::shared_ptr<PWLabel>& label) override;
    // PWTableViewCell
    void setSectionLocationAnimated(int location, bool animated) override;

private:
    void blendDateLabel(PWLabel* label);

    int graphicsQuality_;
    bool missed_ = false;
};
