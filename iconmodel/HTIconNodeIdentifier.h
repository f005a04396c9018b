#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>

// The identity of a node of the icon tree: a leaf identifier (a string) for leaf icons and
// placeholders, the object itself for every other node, or none (the root folder). Strings compare
// by value, objects by identity; an identifier keeps its object alive.
class HTIconNodeIdentifier {
public:
    HTIconNodeIdentifier() = default;
    HTIconNodeIdentifier(std::string string) : value_(std::move(string)) {}
    HTIconNodeIdentifier(const char* string) : value_(std::string(string ? string : "")) {}
    explicit HTIconNodeIdentifier(FNObjectRef object)
    {
        if (object)
            value_ = std::move(object);
    }

    bool isNone() const { return value_.index() == 0; }
    bool isString() const { return value_.index() == 1; }
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    FNObjectRef object() const;

    bool operator==(const HTIconNodeIdentifier& other) const;
    std::size_t hash() const;

private:
    std::variant<std::monostate, std::string, FNObjectRef> value_;
};

struct HTIconNodeIdentifierHash {
    std::size_t operator()(const HTIconNodeIdentifier& identifier) const { return identifier.hash(); }
};

using HTIconNodeIdentifierSet = std::unordered_set<HTIconNodeIdentifier, HTIconNodeIdentifierHash>;

// The identifier itself when it is a string, else "<class name>-<address>".
std::string HTIconNodeIdentifierDescription(const HTIconNodeIdentifier& identifier);
