/*
 * Keeps a client's published settings in one dictionary where a missing key reads as its default.
 * Setters drop a key rather than store its default, and copying, equality and the difference walk
 * all work on that same dictionary, so a setting put back to its default compares equal to one
 * never set. Rectangles are flattened into number arrays when stored and checked for shape when
 * read.
 */
#include "stagehand/SHSceneClientSettings.h"

#include "foundation/FNFormat.h"

#include <set>

std::uint32_t SHSceneClientSettings::statusBarContextIdentifier() const
{
    return static_cast<std::uint32_t>(values_[kStatusBarContextIdentifierKey].unsignedIntegerValue());
}

std::optional<std::string> SHSceneClientSettings::stringForKey(const char* key) const
{
    if (std::optional<std::string_view> value = values_[key].asString())
        return std::string(*value);
    return std::nullopt;
}

void SHSceneClientSettings::setValueForKey(const char* key, FNValue value, const FNValue& fallback)
{
    // After a style of 2 is set and then 0, the key is gone and the object equals a fresh one.
    if (value == fallback)
        values_.remove(key);
    else
        values_.set(key, std::move(value));
}

void SHSceneClientSettings::setStringForKey(const char* key, std::optional<std::string> value)
{
    // Only a missing string removes the key; an empty one is stored as a value.
    if (value)
        values_.set(key, std::move(*value));
    else
        values_.remove(key);
}

std::vector<FNRect> SHSceneClientSettings::occlusions() const
{
    std::vector<FNRect> occlusions;
    const FNValue& stored = values_[kOcclusionsKey];
    for (std::size_t index = 0; index < stored.count(); ++index) {
        const FNValue& rect = stored[index];
        // An entry without exactly four elements is skipped; the order is x, y, width, height, as
        // setOcclusions writes it.
        if (rect.count() == 4)
            occlusions.push_back(FNRect::make(rect[0].doubleValue(), rect[1].doubleValue(), rect[2].doubleValue(), rect[3].doubleValue()));
    }
    return occlusions;
}

void SHSceneClientSettings::setOcclusions(const std::vector<FNRect>& occlusions)
{
    if (occlusions.empty()) {
        values_.remove(kOcclusionsKey);
        return;
    }
    FNValue stored = FNValue::array();
    for (const FNRect& rect : occlusions)
        stored.append(FNValue::array({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}));
    values_.set(kOcclusionsKey, std::move(stored));
}

std::shared_ptr<SHSceneClientSettings> SHSceneClientSettings::copy() const
{
    return copyAs<SHSceneClientSettings>();
}

std::vector<std::string> SHSceneClientSettings::changedKeysFromSettings(const std::shared_ptr<SHSceneClientSettings>& other) const
{
    // A nil other counts as having nothing set, so each key set here is named.
    static const FNValue empty = FNValue::dictionary();
    const FNValue& theirs = other ? other->values_ : empty;
    // Both tables are sorted by key: one walk over the two together finds every key whose value
    // differs (a key on one side only reads as null on the other), in order, once.
    const auto& mine = *values_.asDictionary();
    const auto& others = *theirs.asDictionary();
    static const FNValue null;
    std::vector<std::string> keys;
    auto one = mine.begin(), two = others.begin();
    while (one != mine.end() || two != others.end()) {
        // With a and b set here, and b (same value) and c there, the walk names a, steps past b on
        // both sides, then names c.
        if (two == others.end() || (one != mine.end() && std::string_view(one->first) < std::string_view(two->first))) {
            if (one->second != null)
                keys.push_back(one->first);
            ++one;
        } else if (one == mine.end() || std::string_view(two->first) < std::string_view(one->first)) {
            if (two->second != null)
                keys.push_back(two->first);
            ++two;
        } else {
            if (one->second != two->second)
                keys.push_back(one->first);
            ++one;
            ++two;
        }
    }
    return keys;
}

bool SHSceneClientSettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const SHSceneClientSettings*>(other);
    // The cast gives null for nil or an object of another class, which then compares unequal.
    return settings && settings->values_ == values_;
}

std::string SHSceneClientSettings::description() const
{
    return FNFormat("<%@: %p; %@>", className(), static_cast<const void*>(this), values_);
}
