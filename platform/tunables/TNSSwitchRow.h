#pragma once

#include "tunables/TNSRow.h"

// A row that switches a Boolean key on and off.
class TNSSwitchRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<TNSSwitchRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);

    bool isOn() const { return value().boolValue(); }
    // As a person flips the switch.
    bool setOn(bool on) { return setValue(on); }
    bool setValue(const FNValue& value) override;

protected:
    std::string defaultDisplayedValue(const FNValue& value) const override;
};
