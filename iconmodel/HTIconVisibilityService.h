#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class FNNotification;
class HTIconModel;

inline constexpr const char* HTDisplayIdentifiersChangedNotification = "com.varnel.hearth.display-identifiers.changed";

// The leaf identifiers of one icon model's visible icons, for threads and processes that may not
// touch the model: kept up to date on the main queue from the model's and the application
// registry's notifications, read under a lock from any thread, and announced system-wide on each
// real change.
class HTIconVisibilityService : public FNObject {
public:
    explicit HTIconVisibilityService(std::shared_ptr<HTIconModel> iconModel);
    ~HTIconVisibilityService() override;
    // Observes and schedules the first update.
    static std::shared_ptr<HTIconVisibilityService> withIconModel(const std::shared_ptr<HTIconModel>& iconModel);

    // Nothing until an update first found a visible identifier.
    std::optional<std::set<std::string>> iconStateDisplayIdentifiers() const;
    void _visibleIdentifiersChanged(const std::shared_ptr<FNNotification>& notification);

private:
    void update(const std::shared_ptr<FNNotification>& notification);

    const std::shared_ptr<HTIconModel> iconModel_;
    mutable std::mutex iconStateDisplayIdentifiersLock_;
    std::optional<std::set<std::string>> iconStateDisplayIdentifiers_;
};
