#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The one builder every object describes itself with in logs, so that all descriptions read alike.
//
// Format: "<ClassName: 0x...; key = value; key2 = value2>" for what is appended outside a body
// section (the proem). Sections make a multi-line body after it, one entry per line, each line
// beginning with the active multi-line prefix and a tab per nesting level and ending in ";":
//
//     <Parent: 0x1; name = x> {
//     	child = <Child: 0x2> {
//     		flag = YES;
//     	};
//     	items = (
//     		a;
//     	);
//     }
//
// In the proem an object appears by its succinct description, in the body by its multi-line
// description with the line's prefix (objects that are not GWDescriptionProviding by their
// description). An empty key appends the value alone. A value that is nothing (null object,
// null pointer, null FNValue) reads "(null)" unless the append is asked to skip nothing, in which
// case the key is left out altogether; an empty section reads "name = ();" or "name = {};" unless
// it is asked to skip empty.
class GWDescriptionBuilder : public FNObject {
public:
    explicit GWDescriptionBuilder(const FNObject* object);
    // The same proem for an object by its class name and address, which need not be alive: what
    // was kept of it describes it later as it was.
    GWDescriptionBuilder(std::string_view className, const void* address);

    static std::shared_ptr<GWDescriptionBuilder> builderWithObject(const FNObject* object);
    static std::shared_ptr<GWDescriptionBuilder> builderWithObject(const FNObject* object,
                                                                   const std::string& multilinePrefix);
    // "<ClassName: 0x...>" whatever the object says of itself; "(null)" for nothing.
    static std::string descriptionForObject(const FNObject* object);
    // The succinct description of a describing object, else its description; "(null)" for nothing.
    static std::string succinctDescriptionForObject(const FNObject* object);

    const std::string& activeMultilinePrefix() const { return activePrefix_; }
    void setActiveMultilinePrefix(const std::string& prefix);

    GWDescriptionBuilder& appendString(std::string_view value, std::string_view key = {});
    GWDescriptionBuilder& appendInt(int value, std::string_view key);
    GWDescriptionBuilder& appendInteger(std::int64_t value, std::string_view key);
    GWDescriptionBuilder& appendUnsignedInteger(std::uint64_t value, std::string_view key);
    // "YES" or "NO"; the IfYes form appends nothing for NO (flags shown only when set).
    GWDescriptionBuilder& appendBool(bool value, std::string_view key);
    GWDescriptionBuilder& appendBoolIfYes(bool value, std::string_view key);
    // With a negative count of decimals the shortest form ("%g").
    GWDescriptionBuilder& appendDouble(double value, std::string_view key, int decimals = -1);
    GWDescriptionBuilder& appendPointer(const void* pointer, std::string_view key, bool skipIfNil = false);
    GWDescriptionBuilder& appendObject(const FNObject* object, std::string_view key, bool skipIfNil = false);
    template <typename T>
    GWDescriptionBuilder& appendObject(const std::shared_ptr<T>& object, std::string_view key, bool skipIfNil = false)
    {
        return appendObject(asObject(object.get()), key, skipIfNil);
    }
    // Strings as they are, object references as objects, other values by their description.
    GWDescriptionBuilder& appendValue(const FNValue& value, std::string_view key, bool skipIfNil = false);

    // Sections always go to the body.
    GWDescriptionBuilder& appendArraySection(const FNValue::Array& items, std::string_view name,
                                             bool skipIfEmpty = false);
    template <typename T>
    GWDescriptionBuilder& appendArraySection(const std::vector<std::shared_ptr<T>>& items, std::string_view name,
                                             bool skipIfEmpty = false)
    {
        FNValue::Array values;
        for (const auto& item : items)
            values.emplace_back(std::const_pointer_cast<FNObject>(asObject(item)));
        return appendArraySection(values, name, skipIfEmpty);
    }
    GWDescriptionBuilder& appendDictionarySection(const FNValue::Dictionary& items, std::string_view name,
                                                  bool skipIfEmpty = false);
    // Everything the block appends goes to the body: under "name = { ... }" one level deeper, or
    // at the current level when the name is empty. With a prefix, the block's lines begin with it;
    // a prefix given to an outermost section becomes the builder's for good.
    GWDescriptionBuilder& appendBodySectionWithName(std::string_view name, const std::function<void()>& block);
    GWDescriptionBuilder& appendBodySectionWithName(std::string_view name, const std::string& multilinePrefix,
                                                    const std::function<void()>& block);

    std::string build() const;
    // The same text, given up rather than copied when there is no body; the builder is spent.
    std::string takeBuilt();
    // The same text; a builder nobody else holds gives up its own rather than copy it.
    static std::string build(std::shared_ptr<GWDescriptionBuilder> builder);

private:
    template <typename T> static const FNObject* asObject(const T* object)
    {
        if constexpr (std::is_base_of_v<FNObject, T>)
            return object;
        else
            return dynamic_cast<const FNObject*>(object);
    }
    template <typename T> static std::shared_ptr<const FNObject> asObject(const std::shared_ptr<T>& object)
    {
        return std::shared_ptr<const FNObject>(object, asObject(object.get()));
    }

    // The text of an entry, for the proem (no prefix) or for a body line beginning with the prefix.
    using EntryText = std::function<std::string(const std::string* linePrefix)>;
    std::string linePrefix(int depth) const;
    void appendEntry(std::string_view key, const EntryText& text);
    void appendProemEntry(std::string_view key, std::string_view text);
    void appendSection(std::string_view name, std::string_view brackets,
                       const std::vector<std::pair<std::string, const FNValue*>>& entries);
    static std::string objectText(const FNObject* object, const std::string* linePrefix);
    static std::string valueText(const FNValue& value, const std::string* linePrefix);

    // "<Class: 0x…" and every entry appended outside the body, as they are to read.
    std::string proem_;
    std::vector<std::string> body_;
    std::string multilinePrefix_;
    std::string activePrefix_;
    int depth_ = 0;
};
