#pragma once

#include "iconmodel/HTIconListModel.h"

#include <cstdint>
#include <limits>

// A page of the car display's home screen: any number of icons, never a folder.
class HTAurigaIconListModel : public HTIconListModel {
public:
    using HTIconListModel::HTIconListModel;

    static std::uint32_t maxIcons() { return std::numeric_limits<std::uint32_t>::max(); }
    bool allowsAddingIcon(const std::shared_ptr<HTIcon>& icon) const override;
};
