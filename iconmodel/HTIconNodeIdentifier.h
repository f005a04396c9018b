#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>

// The identity of a node of the icon tree: a leaf identifier (a string) for leaf icons and
// placeholders, the object itself for every other node, or none (the root folder). Strings compare
// by value, objects by identity; an identifier keeps its object alive. The indexes copy, hash and
// compare identifiers for every icon they hold, so the string is shared and the hash kept.
class HTIconNodeIdentifier {
public:
    HTIconNodeIdentifier() = default;
    HTIconNodeIdentifier(std::string string)
        : hash_(std::hash<std::string>()(string)), value_(std::make_shared<const std::string>(std::move(string)))
    {
    }
    HTIconNodeIdentifier(const char* string) : HTIconNodeIdentifier(std::string(string ? string : "")) {}
    explicit HTIconNodeIdentifier(FNObjectRef object)
    {
        if (object) {
            hash_ = std::hash<const void*>()(object.get());
            value_ = std::move(object);
        }
    }

    bool isNone() const { return value_.index() == 0; }
    bool isString() const { return value_.index() == 1; }
    const std::string* string() const
    {
        const SharedString* text = std::get_if<SharedString>(&value_);
        return text ? text->get() : nullptr;
    }
    FNObjectRef object() const;

    bool operator==(const HTIconNodeIdentifier& other) const;
    std::size_t hash() const { return hash_; }

private:
    using SharedString = std::shared_ptr<const std::string>;

    std::size_t hash_ = std::hash<const void*>()(nullptr);
    std::variant<std::monostate, SharedString, FNObjectRef> value_;
};

struct HTIconNodeIdentifierHash {
    std::size_t operator()(const HTIconNodeIdentifier& identifier) const { return identifier.hash(); }
};

using HTIconNodeIdentifierSet = std::unordered_set<HTIconNodeIdentifier, HTIconNodeIdentifierHash>;

// The identifier itself when it is a string, else "<class name>-<address>".
std::string HTIconNodeIdentifierDescription(const HTIconNodeIdentifier& identifier);
