/*
 * Carries the data of a style-override request to and from a property list. The constructor checks
 * nothing; withPropertyList() tests every field before it builds, so foreign input gives either a
 * complete object or null.
 */
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"

#include "foundation/FNFormat.h"

HTSStatusBarStyleOverridesAssertionData::HTSStatusBarStyleOverridesAssertionData(
    std::string uniqueIdentifier, std::int32_t pid, std::uint32_t statusBarStyleOverrides, bool exclusive,
    bool showsWhenForeground, std::optional<std::string> statusString)
    : uniqueIdentifier_(std::move(uniqueIdentifier)), pid_(pid), statusBarStyleOverrides_(statusBarStyleOverrides),
      exclusive_(exclusive), showsWhenForeground_(showsWhenForeground), statusString_(std::move(statusString))
{
}

FNValue HTSStatusBarStyleOverridesAssertionData::propertyList() const
{
    FNValue value = FNValue::dictionary({{"uniqueIdentifier", uniqueIdentifier_},
                                         {"pid", FNValue(pid_)},
                                         {"statusBarStyleOverrides", FNValue(statusBarStyleOverrides_)},
                                         {"exclusive", exclusive_},
                                         {"showsWhenForeground", showsWhenForeground_}});
    // A status string that is set but empty is still written, so the reader can tell it from one
    // that was never set.
    if (statusString_)
        value.set("statusString", *statusString_);
    return value;
}

std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>
HTSStatusBarStyleOverridesAssertionData::withPropertyList(const FNValue& value)
{
    if (!value.isDictionary())
        return nullptr;
    const auto identifier = value["uniqueIdentifier"].asString();
    const auto pid = value["pid"].asInteger();
    const auto overrides = value["statusBarStyleOverrides"].asInteger();
    const auto exclusive = value["exclusive"].asBoolean();
    const auto shows = value["showsWhenForeground"].asBoolean();
    const FNValue& text = value["statusString"];
    // Each optional is tested before it is dereferenced, so the order within this condition
    // matters. The numbers are bounded while still wide, because the casts below would wrap:
    // overrides of 4294967296 would turn into 0. A pid of 0 passes, a negative one does not. The
    // identifier must not be empty, and a text of exactly the maximum length is accepted.
    if (!identifier || identifier->empty() || identifier->size() > kHTSStatusBarStyleOverridesMaximumTextLength || !pid ||
        *pid < 0 || *pid > INT32_MAX || !overrides || *overrides < 0 || *overrides > UINT32_MAX || !exclusive || !shows ||
        !(text.isNull() || text.isString()) || text.stringValue().size() > kHTSStatusBarStyleOverridesMaximumTextLength)
        return nullptr;
    // Stays unset when the key is absent, while an empty string gives a set, empty status string,
    // matching what propertyList() writes.
    std::optional<std::string> statusString;
    if (text.isString())
        statusString = text.stringValue();
    return std::make_shared<HTSStatusBarStyleOverridesAssertionData>(std::string(*identifier), std::int32_t(*pid),
                                                                     std::uint32_t(*overrides), *exclusive, *shows,
                                                                     std::move(statusString));
}

std::string HTSStatusBarStyleOverridesAssertionData::description() const
{
    // The overrides print in hexadecimal to show their bits, so 10 appears as 0xa. The status
    // string and the foreground flag are not part of the text.
    return FNFormat("<HTSStatusBarStyleOverridesAssertionData %@ pid %d overrides 0x%x%s>", uniqueIdentifier_, pid_,
                    statusBarStyleOverrides_, exclusive_ ? " exclusive" : "");
}
