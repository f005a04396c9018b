#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>

class TNSPredicate;
class TNSRow;
class TNSRowTableViewCell;
class _PWSettings;

// The cell class a row is shown with: its name, the style it asks for a row, and how to make one.
struct TNSRowTableViewCellClass {
    std::string name;
    std::function<int(const TNSRow&)> cellStyleForRow;
    std::function<std::shared_ptr<TNSRowTableViewCell>(std::shared_ptr<TNSRow>, int style)> make;

    template <typename Cell> static TNSRowTableViewCellClass of()
    {
        return {FNClassNameOfType(typeid(Cell)), [](const TNSRow& row) { return Cell::cellStyleForRow(row); },
                [](std::shared_ptr<TNSRow> row, int style) { return std::make_shared<Cell>(std::move(row), style); }};
    }
};

// One line of a settings screen: a title and, mostly, a value at a key path of the settings
// object of its module, shown through a formatter and stored through a validator; shown only
// while its condition holds. The screen binds it to that object when it shows it.
class TNSRow : public FNObject {
public:
    // The text a value is shown as; it may look at the rest of the settings object.
    using ValueFormatter = std::function<std::string(const FNValue& value, const std::shared_ptr<_PWSettings>& settings)>;
    // The value to store for an entered one; null refuses the entry.
    using ValueValidator = std::function<FNValue(const FNValue& value, const std::shared_ptr<_PWSettings>& settings)>;

    TNSRow(std::string title, std::string valueKeyPath);

    static std::shared_ptr<TNSRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);

    const std::string& title() const { return title_; }
    const std::string& valueKeyPath() const { return valueKeyPath_; }

    const std::shared_ptr<TNSPredicate>& condition() const { return condition_; }
    void setCondition(std::shared_ptr<TNSPredicate> condition) { condition_ = std::move(condition); }
    const ValueFormatter& valueFormatter() const { return valueFormatter_; }
    void setValueFormatter(ValueFormatter formatter) { valueFormatter_ = std::move(formatter); }
    const ValueValidator& valueValidator() const { return valueValidator_; }
    void setValueValidator(ValueValidator validator) { valueValidator_ = std::move(validator); }

    // The object the row reads and writes; nullptr until a screen shows the row.
    std::shared_ptr<_PWSettings> settings() const { return settings_.lock(); }
    void setSettings(const std::shared_ptr<_PWSettings>& settings) { settings_ = settings; }
    // The condition holds on the bound object (always, without a condition).
    bool isVisible() const;

    // The value at the key path (null without one, or unbound).
    virtual FNValue value() const;
    // Runs the validator and stores what it answers; false when the row cannot store the value.
    virtual bool setValue(const FNValue& value);
    // The value as the row shows it: the formatter's text, else the row kind's own.
    std::string displayedValue() const;
    virtual bool isEditable() const { return !valueKeyPath_.empty(); }

    virtual TNSRowTableViewCellClass rowTableViewCellClass() const;
    // A cell of the row's class, showing the row as it is now.
    std::shared_ptr<TNSRowTableViewCell> makeTableViewCell();

    std::string description() const override;

protected:
    // The text of a value when no formatter is set.
    virtual std::string defaultDisplayedValue(const FNValue& value) const;
    // Stores a value that the row kind has already checked, through the validator.
    bool storeValue(const FNValue& value);

private:
    const std::string title_;
    const std::string valueKeyPath_;
    std::shared_ptr<TNSPredicate> condition_;
    ValueFormatter valueFormatter_;
    ValueValidator valueValidator_;
    std::weak_ptr<_PWSettings> settings_;
};
