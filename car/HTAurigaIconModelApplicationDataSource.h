#pragma once

#include "iconmodel/HTIconModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAurigaSessionConfiguring;

// Where the car home screen's model learns its applications (those that may run in the car) and
// its order: the custom order stored for the car when there is one, else the platform's default
// car layout.
class HTAurigaIconModelApplicationDataSource : public HTIconModelApplicationDataSource {
public:
    // The file of the custom order, under the shared resources directory.
    static constexpr const char* kCustomOrderFile = "Library/Hearth/CarDisplayIconState.plist";
    static constexpr const char* kCustomOrderKey = "iconOrder";

    explicit HTAurigaIconModelApplicationDataSource(std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    static std::string customOrderPath();
    // Writes the order (or, with none, removes it) and rebuilds the active car home screen.
    // False when the file could not be written or removed; the old order then stays.
    static bool setCustomIconOrder(const std::optional<std::vector<std::string>>& order);

    // HTIconModelApplicationDataSource
    std::vector<std::shared_ptr<HTApplication>> allApplications() override;
    FNValue defaultIconState() override;
    std::set<std::string> firstPageLeafIdentifiers() override { return {}; }

private:
    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::optional<FNValue> defaultIconState_;
};
