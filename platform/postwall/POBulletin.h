#pragma once

#include "foundation/FNObject.h"

#include <string>
#include <vector>

// One bulletin of the bulletin server, as far as the shell reads it yet: its section (with the
// section's display name), its parent section, and how it asks to be kept quiet while its
// application is in front.
class POBulletin : public FNObject {
public:
    const std::string& sectionID() const { return sectionID_; }
    void setSectionID(std::string section) { sectionID_ = std::move(section); }
    const std::string& sectionDisplayName() const { return sectionDisplayName_; }
    void setSectionDisplayName(std::string name) { sectionDisplayName_ = std::move(name); }
    const std::string& parentSectionID() const { return parentSectionID_; }
    void setParentSectionID(std::string section) { parentSectionID_ = std::move(section); }
    bool suppressesAlertsWhenAppIsActive() const { return suppressesAlertsWhenAppIsActive_; }
    void setSuppressesAlertsWhenAppIsActive(bool suppresses) { suppressesAlertsWhenAppIsActive_ = suppresses; }
    const std::vector<std::string>& alertSuppressionContexts() const { return alertSuppressionContexts_; }
    void setAlertSuppressionContexts(std::vector<std::string> contexts) { alertSuppressionContexts_ = std::move(contexts); }

private:
    std::string sectionID_;
    std::string sectionDisplayName_;
    std::string parentSectionID_;
    bool suppressesAlertsWhenAppIsActive_ = false;
    std::vector<std::string> alertSuppressionContexts_;
};
