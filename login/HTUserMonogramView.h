#pragma once

#include "contacts/CTContactStore.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>

class PWLabel;

// A user's monogram: the initials of the contact on a round backing. Style 2 is drawn light, for a
// dark background; style 3 dark, for a light one.
class HTUserMonogramView : public PWView {
public:
    explicit HTUserMonogramView(double diameter);
    // With its initials label, which needs the view shared first.
    static std::shared_ptr<HTUserMonogramView> withDiameter(double diameter);

    void setContact(const std::optional<CTContact>& contact);
    int monogramStyle() const { return style_; }
    void setMonogramStyle(int style);
    const std::shared_ptr<PWLabel>& initialsLabel() const { return initialsLabel_; }

private:
    void _updateColors();

    std::shared_ptr<PWLabel> initialsLabel_;
    int style_ = 2;
};
