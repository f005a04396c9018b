#include "groundwork/GWDescriptionBuilder.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionProviding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

const char* const GWNullText = "(null)";

// "<Class: 0x…", as a "<%s: %p" format gives it, without the formatter: every description of the
// shell's objects starts so, and many are made on the way to a launch. Room is kept for a few
// entries, so that a succinct description grows in place.
std::string proemOf(std::string_view name, const void* address)
{
    char digits[2 * sizeof(std::uintptr_t)];
    const auto written =
        std::to_chars(std::begin(digits), std::end(digits), reinterpret_cast<std::uintptr_t>(address), 16);
    std::string proem;
    proem.reserve(name.size() + sizeof digits + 64);
    proem += '<';
    proem += name;
    proem += ": 0x";
    proem.append(digits, written.ptr);
    return proem;
}

std::string proemOf(const FNObject& object)
{
    return proemOf(object.className(), &object);
}

// Decimal digits, as std::to_string writes them, without a string of their own.
template <typename Integer> std::string_view GWDecimalText(Integer value, char (&digits)[24])
{
    return std::string_view(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

// Puts the prefix and depth back when a section's block is done, even when it throws.
class GWSectionScope {
public:
    GWSectionScope(std::string& prefix, int& depth) : prefix_(prefix), depth_(depth), savedPrefix_(prefix), savedDepth_(depth) {}
    ~GWSectionScope()
    {
        prefix_ = savedPrefix_;
        depth_ = savedDepth_;
    }
    GWSectionScope(const GWSectionScope&) = delete;
    GWSectionScope& operator=(const GWSectionScope&) = delete;

private:
    std::string& prefix_;
    int& depth_;
    std::string savedPrefix_;
    int savedDepth_;
};

} // namespace

GWDescriptionBuilder::GWDescriptionBuilder(const FNObject* object)
    : proem_(object ? proemOf(*object) : "<(null)")
{
}

GWDescriptionBuilder::GWDescriptionBuilder(std::string_view className, const void* address)
    : proem_(proemOf(className, address))
{
}

std::shared_ptr<GWDescriptionBuilder> GWDescriptionBuilder::builderWithObject(const FNObject* object)
{
    return std::make_shared<GWDescriptionBuilder>(object);
}

std::shared_ptr<GWDescriptionBuilder> GWDescriptionBuilder::builderWithObject(const FNObject* object,
                                                                              const std::string& multilinePrefix)
{
    auto builder = builderWithObject(object);
    builder->setActiveMultilinePrefix(multilinePrefix);
    return builder;
}

std::string GWDescriptionBuilder::descriptionForObject(const FNObject* object)
{
    return object ? proemOf(*object) + ">" : GWNullText;
}

std::string GWDescriptionBuilder::succinctDescriptionForObject(const FNObject* object)
{
    return objectText(object, nullptr);
}

void GWDescriptionBuilder::setActiveMultilinePrefix(const std::string& prefix)
{
    activePrefix_ = prefix;
    if (depth_ == 0)
        multilinePrefix_ = prefix;
}

std::string GWDescriptionBuilder::linePrefix(int depth) const
{
    return activePrefix_ + std::string(static_cast<std::size_t>(depth), '\t');
}

std::string GWDescriptionBuilder::objectText(const FNObject* object, const std::string* linePrefix)
{
    if (!object)
        return GWNullText;
    if (auto describing = dynamic_cast<const GWDescriptionProviding*>(object))
        return linePrefix ? describing->descriptionWithMultilinePrefix(*linePrefix)
                          : describing->succinctDescription();
    return object->description();
}

std::string GWDescriptionBuilder::valueText(const FNValue& value, const std::string* linePrefix)
{
    if (value.isNull())
        return GWNullText;
    if (value.isObject())
        return objectText(value.asObject().get(), linePrefix);
    if (auto text = value.asString())
        return std::string(*text);
    return value.description();
}

void GWDescriptionBuilder::appendProemEntry(std::string_view key, std::string_view text)
{
    proem_ += "; ";
    if (!key.empty()) {
        proem_ += key;
        proem_ += " = ";
    }
    proem_ += text;
}

void GWDescriptionBuilder::appendEntry(std::string_view key, const EntryText& text)
{
    if (depth_ == 0)
        return appendProemEntry(key, text(nullptr));
    std::string entry = key.empty() ? std::string() : std::string(key) + " = ";
    const std::string prefix = linePrefix(depth_);
    body_.push_back(prefix + entry + text(&prefix) + ";");
}

GWDescriptionBuilder& GWDescriptionBuilder::appendString(std::string_view value, std::string_view key)
{
    if (depth_ == 0)
        appendProemEntry(key, value);
    else
        appendEntry(key, [&](const std::string*) { return std::string(value); });
    return *this;
}

GWDescriptionBuilder& GWDescriptionBuilder::appendInt(int value, std::string_view key)
{
    return appendInteger(value, key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendInteger(std::int64_t value, std::string_view key)
{
    char digits[24];
    return appendString(GWDecimalText(value, digits), key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendUnsignedInteger(std::uint64_t value, std::string_view key)
{
    char digits[24];
    return appendString(GWDecimalText(value, digits), key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendBool(bool value, std::string_view key)
{
    return appendString(value ? "YES" : "NO", key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendBoolIfYes(bool value, std::string_view key)
{
    return value ? appendBool(true, key) : *this;
}

GWDescriptionBuilder& GWDescriptionBuilder::appendDouble(double value, std::string_view key, int decimals)
{
    const std::string format = decimals < 0 ? "%g" : "%." + std::to_string(decimals) + "f";
    return appendString(FNFormat(format, value), key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendPointer(const void* pointer, std::string_view key, bool skipIfNil)
{
    if (!pointer)
        return skipIfNil ? *this : appendString(GWNullText, key);
    return appendString(FNFormat("%p", pointer), key);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendObject(const FNObject* object, std::string_view key, bool skipIfNil)
{
    if (object || !skipIfNil)
        appendEntry(key, [&](const std::string* prefix) { return objectText(object, prefix); });
    return *this;
}

GWDescriptionBuilder& GWDescriptionBuilder::appendValue(const FNValue& value, std::string_view key, bool skipIfNil)
{
    if (!value.isNull() || !skipIfNil)
        appendEntry(key, [&](const std::string* prefix) { return valueText(value, prefix); });
    return *this;
}

void GWDescriptionBuilder::appendSection(std::string_view name, std::string_view brackets,
                                         const std::vector<std::pair<std::string, const FNValue*>>& entries)
{
    const int depth = std::max(depth_, 1);
    const std::string opening = (name.empty() ? std::string() : std::string(name) + " = ") + brackets[0];
    if (entries.empty()) {
        body_.push_back(linePrefix(depth) + opening + brackets[1] + ";");
        return;
    }
    body_.push_back(linePrefix(depth) + opening);
    const std::string itemPrefix = linePrefix(depth + 1);
    for (const auto& [key, value] : entries)
        body_.push_back(itemPrefix + (key.empty() ? std::string() : key + " = ") + valueText(*value, &itemPrefix) + ";");
    body_.push_back(linePrefix(depth) + brackets[1] + ";");
}

GWDescriptionBuilder& GWDescriptionBuilder::appendArraySection(const FNValue::Array& items, std::string_view name,
                                                               bool skipIfEmpty)
{
    if (items.empty() && skipIfEmpty)
        return *this;
    std::vector<std::pair<std::string, const FNValue*>> entries;
    for (const FNValue& item : items)
        entries.emplace_back(std::string(), &item);
    appendSection(name, "()", entries);
    return *this;
}

GWDescriptionBuilder& GWDescriptionBuilder::appendDictionarySection(const FNValue::Dictionary& items,
                                                                    std::string_view name, bool skipIfEmpty)
{
    if (items.empty() && skipIfEmpty)
        return *this;
    std::vector<std::pair<std::string, const FNValue*>> entries;
    for (const auto& [key, item] : items)
        entries.emplace_back(key, &item);
    appendSection(name, "{}", entries);
    return *this;
}

GWDescriptionBuilder& GWDescriptionBuilder::appendBodySectionWithName(std::string_view name,
                                                                      const std::function<void()>& block)
{
    return appendBodySectionWithName(name, activePrefix_, block);
}

GWDescriptionBuilder& GWDescriptionBuilder::appendBodySectionWithName(std::string_view name,
                                                                      const std::string& multilinePrefix,
                                                                      const std::function<void()>& block)
{
    if (depth_ == 0)
        setActiveMultilinePrefix(multilinePrefix);
    GWSectionScope scope(activePrefix_, depth_);
    activePrefix_ = multilinePrefix;
    const int depth = std::max(depth_, 1);
    if (name.empty()) {
        depth_ = depth;
        if (block)
            block();
        return *this;
    }
    const std::string prefix = linePrefix(depth);
    const std::size_t opening = body_.size();
    body_.push_back(prefix + std::string(name) + " = {");
    depth_ = depth + 1;
    if (block)
        block();
    if (body_.size() == opening + 1)
        body_.back() += "};";
    else
        body_.push_back(prefix + "};");
    return *this;
}

std::string GWDescriptionBuilder::build() const
{
    std::size_t size = proem_.size() + 1;
    if (!body_.empty()) {
        size += 3 + multilinePrefix_.size() + 1;
        for (const std::string& line : body_)
            size += line.size() + 1;
    }
    std::string text;
    text.reserve(size);
    text += proem_;
    text += '>';
    if (body_.empty())
        return text;
    text += " {\n";
    for (const std::string& line : body_) {
        text += line;
        text += '\n';
    }
    text += multilinePrefix_;
    text += '}';
    return text;
}

std::string GWDescriptionBuilder::takeBuilt()
{
    if (!body_.empty())
        return build();
    proem_ += '>';
    return std::move(proem_);
}

std::string GWDescriptionBuilder::build(std::shared_ptr<GWDescriptionBuilder> builder)
{
    return builder.use_count() == 1 ? builder->takeBuilt() : builder->build();
}
