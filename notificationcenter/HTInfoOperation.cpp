#include "notificationcenter/HTInfoOperation.h"

#include "foundation/FNFormat.h"
#include "notificationcenter/HTInterfaceItemInfo.h"

#include <typeinfo>

namespace {

template <typename Object> bool infoOperationEqualOrBothAbsent(const std::shared_ptr<Object>& one, const std::shared_ptr<Object>& other)
{
    if (!one || !other)
        return !one && !other;
    return one->isEqual(other.get());
}

template <typename Object> std::size_t infoOperationHash(const std::shared_ptr<Object>& object) { return object ? object->hash() : 0; }

template <typename Object> std::string infoOperationDescription(const std::shared_ptr<Object>& object)
{
    return object ? object->description() : "(null)";
}

std::string infoOperationAddress(const void* address) { return FNFormat("%p", address); }

} // namespace

HTInfoOperand::HTInfoOperand(std::shared_ptr<HTSectionInfo> section, std::shared_ptr<HTRowInfo> row)
    : section_(std::move(section)), row_(std::move(row))
{
}

std::shared_ptr<HTInfoOperand> HTInfoOperand::operandWithSectionRow(std::shared_ptr<HTSectionInfo> section, std::shared_ptr<HTRowInfo> row)
{
    return std::make_shared<HTInfoOperand>(std::move(section), std::move(row));
}

bool HTInfoOperand::isEqual(const FNObject* other) const
{
    // The other is of this class or a subclass of it.
    const auto* operand = dynamic_cast<const HTInfoOperand*>(other);
    if (!operand)
        return false;
    if (operand == this)
        return true;
    return infoOperationEqualOrBothAbsent(section_, operand->section_) && infoOperationEqualOrBothAbsent(row_, operand->row_);
}

std::size_t HTInfoOperand::hash() const { return infoOperationHash(section_) + infoOperationHash(row_); }

std::string HTInfoOperand::description() const
{
    return FNFormat("<%@: %@; section: %@; row: %@>", className(), infoOperationAddress(this), infoOperationDescription(section_),
                    infoOperationDescription(row_));
}

HTCompoundInfoOperand::HTCompoundInfoOperand(std::shared_ptr<HTInfoOperand> activeOperand, std::shared_ptr<HTInfoOperand> referenceOperand)
    : activeOperand_(std::move(activeOperand)), referenceOperand_(std::move(referenceOperand))
{
}

std::shared_ptr<HTCompoundInfoOperand> HTCompoundInfoOperand::compoundOperandWithOperandReferenceOperand(
    std::shared_ptr<HTInfoOperand> activeOperand, std::shared_ptr<HTInfoOperand> referenceOperand)
{
    return std::make_shared<HTCompoundInfoOperand>(std::move(activeOperand), std::move(referenceOperand));
}

bool HTCompoundInfoOperand::isSectionOperand() const
{
    return activeOperand_ && activeOperand_->isSectionOperand() && referenceOperand_ && referenceOperand_->isSectionOperand();
}

bool HTCompoundInfoOperand::isEqual(const FNObject* other) const
{
    const auto* operand = dynamic_cast<const HTCompoundInfoOperand*>(other);
    if (!operand)
        return false;
    if (operand == this)
        return true;
    return infoOperationEqualOrBothAbsent(activeOperand_, operand->activeOperand_) &&
           infoOperationEqualOrBothAbsent(referenceOperand_, operand->referenceOperand_);
}

std::size_t HTCompoundInfoOperand::hash() const { return infoOperationHash(activeOperand_) + infoOperationHash(referenceOperand_); }

std::string HTCompoundInfoOperand::description() const
{
    return FNFormat("<%@: %@; activeOperand: %@; referenceOperand: %@>", className(), infoOperationAddress(this),
                    infoOperationDescription(activeOperand_), infoOperationDescription(referenceOperand_));
}

HTInfoOperation::HTInfoOperation(std::shared_ptr<FNObject> operand, std::string label) : operand_(std::move(operand)), label_(std::move(label)) {}

std::shared_ptr<HTInfoOperation> HTInfoOperation::operationWithOperandLabel(std::shared_ptr<FNObject> operand, std::string label)
{
    return std::make_shared<HTInfoOperation>(std::move(operand), std::move(label));
}

bool HTInfoOperation::isEqual(const FNObject* other) const
{
    const auto* operation = dynamic_cast<const HTInfoOperation*>(other);
    if (!operation)
        return false;
    return operation == this || infoOperationEqualOrBothAbsent(operand_, operation->operand_);
}

std::size_t HTInfoOperation::hash() const { return infoOperationHash(operand_); }

std::string HTInfoOperation::description() const
{
    return FNFormat("<%@: %@; (%@) operand: %@>", className(), infoOperationAddress(this), label_, infoOperationDescription(operand_));
}
