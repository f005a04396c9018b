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
    if (value_.index() != other.value_.index())
        return false;
    if (const std::string* text = string())
        return *text == *other.string();
    return object() == other.object();
}

std::size_t HTIconNodeIdentifier::hash() const
{
    if (const std::string* text = string())
        return std::hash<std::string>()(*text);
    return std::hash<const void*>()(object().get());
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
