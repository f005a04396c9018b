/*
 * Compares and describes the identifiers of tree nodes, which hold nothing, a shared string or a
 * shared object.
 */
#include "iconmodel/HTIconNodeIdentifier.h"

#include "foundation/FNFormat.h"

#include <functional>

FNObjectRef HTIconNodeIdentifier::object() const
{
    const FNObjectRef* object = std::get_if<FNObjectRef>(&value_);
    return object ? *object : nullptr;
}

bool HTIconNodeIdentifier::operator==(const HTIconNodeIdentifier& other) const
{
    // Unequal hashes prove a difference without reading the text, and the index test keeps a
    // string from equalling an object.
    if (hash_ != other.hash_ || value_.index() != other.value_.index())
        return false;
    if (const std::string* text = string()) {
        const std::string* otherText = other.string();
        // Copies of one identifier share their string, so equal pointers spare the character
        // comparison.
        return text == otherText || *text == *otherText;
    }
    const FNObjectRef* object = std::get_if<FNObjectRef>(&value_);
    const FNObjectRef* otherObject = std::get_if<FNObjectRef>(&other.value_);
    // Two empty identifiers get here with null pointers and so compare equal.
    return (object ? object->get() : nullptr) == (otherObject ? otherObject->get() : nullptr);
}

std::string HTIconNodeIdentifierDescription(const HTIconNodeIdentifier& identifier)
{
    if (const std::string* text = identifier.string())
        return *text;
    const FNObjectRef object = identifier.object();
    if (!object)
        return "(null)";
    return FNFormat("%@-%p", object->className(), object.get());
}
