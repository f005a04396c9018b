#pragma once

#include "tunables/TNSRow.h"

// A row where a value is typed as text: its formatter shows the value as text, and its validator
// turns the entered text into the value to store.
class TNSEditStringRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<TNSEditStringRow> rowWithTitleValueKeyPath(const std::string& title,
                                                                      const std::string& valueKeyPath);

    // As a person types: the text goes to the validator (or is stored as it is, without one).
    bool enterText(const std::string& text) { return setValue(text); }
};
