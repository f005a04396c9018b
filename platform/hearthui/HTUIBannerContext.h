#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class HTUIBannerAction;
class HTUIBannerItem;
class HTUIBannerSource;
class HTUIBannerTargetBase;

// One banner on its way to a target: the item, the source that made it and the target showing
// it, whether it is to appear already pulled down for an action, and whether it is still wanted.
class HTUIBannerContext : public FNObject {
public:
    HTUIBannerContext(std::shared_ptr<HTUIBannerItem> item, const std::shared_ptr<HTUIBannerSource>& source,
                      const std::shared_ptr<HTUIBannerTargetBase>& target);

    const std::shared_ptr<HTUIBannerItem>& item() const { return item_; }
    std::shared_ptr<HTUIBannerSource> source() const { return source_.lock(); }
    std::shared_ptr<HTUIBannerTargetBase> target() const { return target_.lock(); }
    bool requestsModalPresentation() const { return requestsModalPresentation_; }
    void setRequestsModalPresentation(bool requests) { requestsModalPresentation_ = requests; }
    const std::optional<std::string>& presentingActionIdentifier() const { return presentingActionIdentifier_; }
    void setPresentingActionIdentifier(std::optional<std::string> identifier)
    {
        presentingActionIdentifier_ = std::move(identifier);
    }
    // The item's: content of another process for the pull-down area, the quick-reply action,
    // an action by identifier.
    std::shared_ptr<HTUIBannerAction> remoteInteractiveAction() const;
    std::shared_ptr<HTUIBannerAction> textInputAction() const;
    std::shared_ptr<HTUIBannerAction> actionForIdentifier(const std::string& identifier) const;
    bool isValid() const { return valid_; }
    void invalidate() { valid_ = false; }

    std::string description() const override;

private:
    std::shared_ptr<HTUIBannerItem> item_;
    bool requestsModalPresentation_ = false;
    bool valid_ = true;
    std::optional<std::string> presentingActionIdentifier_;
    std::weak_ptr<HTUIBannerSource> source_;
    std::weak_ptr<HTUIBannerTargetBase> target_;
};
