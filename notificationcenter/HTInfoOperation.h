#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTRowInfo;
class HTSectionInfo;

// What a notification-table operation acts on: a section, or a row of a section. Equal when of
// the same class and their section and row are equal or both absent.
class HTInfoOperand : public FNObject {
public:
    HTInfoOperand(std::shared_ptr<HTSectionInfo> section, std::shared_ptr<HTRowInfo> row);
    static std::shared_ptr<HTInfoOperand> operandWithSectionRow(std::shared_ptr<HTSectionInfo> section, std::shared_ptr<HTRowInfo> row);

    const std::shared_ptr<HTSectionInfo>& section() const { return section_; }
    const std::shared_ptr<HTRowInfo>& row() const { return row_; }
    virtual bool isSectionOperand() const { return section_ && !row_; }

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::shared_ptr<HTSectionInfo> section_;
    const std::shared_ptr<HTRowInfo> row_;
};

// An operand and where it goes or what it replaces: the active operand is inserted, moved or put
// in; the reference operand, when there is one, is the place or the item replaced.
class HTCompoundInfoOperand : public FNObject {
public:
    HTCompoundInfoOperand(std::shared_ptr<HTInfoOperand> activeOperand, std::shared_ptr<HTInfoOperand> referenceOperand);
    static std::shared_ptr<HTCompoundInfoOperand> compoundOperandWithOperandReferenceOperand(std::shared_ptr<HTInfoOperand> activeOperand,
                                                                                            std::shared_ptr<HTInfoOperand> referenceOperand);

    const std::shared_ptr<HTInfoOperand>& activeOperand() const { return activeOperand_; }
    const std::shared_ptr<HTInfoOperand>& referenceOperand() const { return referenceOperand_; }
    // Both operands are sections (so never without a reference).
    bool isSectionOperand() const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::shared_ptr<HTInfoOperand> activeOperand_;
    const std::shared_ptr<HTInfoOperand> referenceOperand_;
};

// One request to a notification table, named for the logs. Operations with equal operands are
// equal whatever their labels.
class HTInfoOperation : public FNObject {
public:
    HTInfoOperation(std::shared_ptr<FNObject> operand, std::string label);
    static std::shared_ptr<HTInfoOperation> operationWithOperandLabel(std::shared_ptr<FNObject> operand, std::string label);

    // An HTInfoOperand or an HTCompoundInfoOperand.
    const std::shared_ptr<FNObject>& operand() const { return operand_; }
    const std::string& label() const { return label_; }

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::shared_ptr<FNObject> operand_;
    const std::string label_;
};
