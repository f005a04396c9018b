#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "postwall/POAction.h"

#include <map>
#include <memory>

#include <string>
#include <vector>

// One bulletin of the bulletin server, as far as the shell reads it yet: its section (with the
// section's display name), its parent section, how it asks to be kept quiet while its
// application is in front, its actions (the dismiss action and the supplementary ones of each
// layout), whether it hides its message while the device is locked, and the context its
// actions' buttons are given.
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

    // Layouts of supplementary actions: 0 the full one (alerts, banners), 1 the minimal one (a
    // swiped row, a small banner).
    const std::vector<std::shared_ptr<POAction>>& supplementaryActionsForLayout(int layout) const
    {
        static const std::vector<std::shared_ptr<POAction>> none;
        const auto found = supplementaryActions_.find(layout);
        return found == supplementaryActions_.end() ? none : found->second;
    }
    void setSupplementaryActionsForLayout(std::vector<std::shared_ptr<POAction>> actions, int layout)
    {
        supplementaryActions_[layout] = std::move(actions);
    }
    bool hasSupplementaryActionsForLayout(int layout) const { return supplementaryActions_.count(layout) != 0; }
    const std::shared_ptr<POAction>& dismissAction() const { return dismissAction_; }
    void setDismissAction(std::shared_ptr<POAction> action) { dismissAction_ = std::move(action); }
    bool suppressesMessageForPrivacy() const { return suppressesMessageForPrivacy_; }
    void setSuppressesMessageForPrivacy(bool flag) { suppressesMessageForPrivacy_ = flag; }
    const FNValue& context() const { return context_; }
    void setContext(FNValue context) { context_ = std::move(context); }

private:
    std::string sectionID_;
    std::string sectionDisplayName_;
    std::string parentSectionID_;
    bool suppressesAlertsWhenAppIsActive_ = false;
    std::vector<std::string> alertSuppressionContexts_;
    std::map<int, std::vector<std::shared_ptr<POAction>>> supplementaryActions_;
    std::shared_ptr<POAction> dismissAction_;
    bool suppressesMessageForPrivacy_ = false;
    FNValue context_;
};
