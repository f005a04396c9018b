/*
 * Reads, compares, hashes and describes two maps keyed by setting, one of flags and one of
 * objects. Lookups turn a missing entry into a neutral value, and the description is built on
 * those lookups, walking the merged key list. Equality and hashing go to the maps directly, so
 * they see stored entries rather than values as read. The description provider takes part only in
 * describing.
 */
#include "groundwork/GWSettings.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWHashBuilder.h"
#include "groundwork/GWMutableSettings.h"


GWSettings::GWSettings() = default;

GWSettings::~GWSettings() = default;

GWSettingFlag GWSettings::flagForSetting(GWSettingKey setting) const
{
    auto found = flags_.find(setting);
    return found == flags_.end() ? GWSettingFlagNotSet : found->second;
}

bool GWSettings::boolForSetting(GWSettingKey setting) const
{
    return GWSettingFlagIsYes(flagForSetting(setting));
}

FNValue GWSettings::objectForSetting(GWSettingKey setting) const
{
    auto found = objects_.find(setting);
    return found == objects_.end() ? FNValue() : found->second;
}

bool GWSettings::isEmpty() const
{
    // Goes by entries, not values: a flag stored as not set would still count here and in
    // allSettings().
    return flags_.empty() && objects_.empty();
}

std::vector<GWSettingKey> GWSettings::allSettings() const
{
    // Both maps are ordered by key: merge them.
    std::vector<GWSettingKey> settings;
    // An upper bound, as a key present in both maps is counted twice.
    settings.reserve(flags_.size() + objects_.size());
    auto flag = flags_.begin();
    auto object = objects_.begin();
    while (flag != flags_.end() || object != objects_.end()) {
        // The end checks come first so that neither end iterator is dereferenced. With flags at 1
        // and 4 and objects at 2 and 4, this takes 1, the next branch takes 2, and the last takes
        // 4 once and advances both.
        if (object == objects_.end() || (flag != flags_.end() && flag->first < object->first))
            settings.push_back((flag++)->first);
        else if (flag == flags_.end() || object->first < flag->first)
            settings.push_back((object++)->first);
        else {
            settings.push_back(flag->first);
            ++flag, ++object;
        }
    }
    return settings;
}

std::shared_ptr<GWSettings> GWSettings::copy() const
{
    // The result is a mutable container seen through the base type.
    return mutableCopy();
}

std::shared_ptr<GWMutableSettings> GWSettings::mutableCopy() const
{
    auto copy = std::make_shared<GWMutableSettings>();
    copy->applySettings(this);
    return copy;
}

bool GWSettings::isEqual(const FNObject* other) const
{
    // A null or unrelated object fails the cast and compares unequal; the provider is left out of
    // the comparison.
    auto settings = dynamic_cast<const GWSettings*>(other);
    return settings && settings->flags_ == flags_ && settings->objects_ == objects_;
}

std::size_t GWSettings::hash() const
{
    // Objects have no hash of their own; keys and flags spread the values well enough.
    GWHashBuilder builder;
    // Key order makes equal containers hash alike. Two that differ only in the object under a key,
    // say 3, collide, so a matching hash still needs isEqual().
    for (const auto& [setting, flag] : flags_)
        builder.appendUnsignedInteger(setting).appendInteger(flag);
    for (const auto& entry : objects_)
        builder.appendUnsignedInteger(entry.first);
    return builder.hash();
}

std::string GWSettings::description() const
{
    return descriptionWithMultilinePrefix("");
}

std::shared_ptr<GWDescriptionBuilder> GWSettings::succinctDescriptionBuilder() const
{
    return GWDescriptionBuilder::builderWithObject(this);
}

std::shared_ptr<GWDescriptionBuilder> GWSettings::descriptionBuilderWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        for (GWSettingKey setting : allSettings()) {
            std::optional<std::string> name;
            std::optional<std::string> value;
            const GWSettingFlag flag = flagForSetting(setting);
            const FNValue object = objectForSetting(setting);
            if (descriptionProvider_) {
                name = descriptionProvider_->keyDescriptionForSetting(setting);
                value = descriptionProvider_->valueDescriptionForFlagObjectOfSetting(flag, object, setting);
            }
            const std::string key = name.value_or(std::to_string(setting));
            // The provider's text stands for flag and object together, so such a key gets a single
            // line.
            if (value) {
                builder->appendString(*value, key);
                continue;
            }
            // A stored flag that is neither yes nor no, such as 7, is shown as its number.
            if (flag != GWSettingFlagNotSet)
                builder->appendString(flag == GWSettingFlagYes  ? "YES"
                                      : flag == GWSettingFlagNo ? "NO"
                                                                : std::to_string(flag),
                                      key);
            builder->appendValue(object, key, true);
        }
    });
    return builder;
}
