#pragma once

#include "tunables/TNSRow.h"

class TNSRowAction;

// A row that runs an action when pressed.
class TNSButtonRow : public TNSRow {
public:
    TNSButtonRow(std::string title, std::shared_ptr<TNSRowAction> action);

    static std::shared_ptr<TNSButtonRow> rowWithTitleAction(const std::string& title, std::shared_ptr<TNSRowAction> action);

    const std::shared_ptr<TNSRowAction>& action() const { return action_; }
    // As a person presses it: the action's answer.
    bool press();
    bool isEditable() const override { return false; }

private:
    const std::shared_ptr<TNSRowAction> action_;
};
