/*
 * Maps property names to keys of a defaults store and reads or writes through that mapping, with
 * the bound default filling in where nothing is stored. Bindings arrive in two ways:
 * GWDefaultProperty members add theirs while the domain is constructed, and
 * _bindAndRegisterDefaults runs once at the first lookup. The typed readers all start from
 * valueForProperty; the ranged ones also check the value and fall back to the default with a log
 * line. Ranged reads and writes require a bound property, while a plain read of an unbound name
 * starts from a null value.
 */
#include "groundwork/GWAbstractDefaultDomain.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"

#include <cmath>

// The fallback store is made from domain_, since the parameter has been moved from by then. This
// needs domain_ to stay declared before store_, because members are initialised in that order.
GWAbstractDefaultDomain::GWAbstractDefaultDomain(std::string domain, std::shared_ptr<FNUserDefaults> store)
    : domain_(std::move(domain)), store_(store ? std::move(store) : FNUserDefaults::withDomain(domain_))
{
}

const std::map<std::string, GWAbstractDefaultDomain::Binding>& GWAbstractDefaultDomain::bindings() const
{
    // Done at first use because a virtual call from the base constructor would not reach the
    // subclass. The subclass hook must only bind: reading a property from inside it would enter
    // the same call_once again and never return.
    std::call_once(bound_, [this] { const_cast<GWAbstractDefaultDomain*>(this)->_bindAndRegisterDefaults(); });
    return bindings_;
}

void GWAbstractDefaultDomain::_bindPropertyWithDefaultKeyToDefaultValueOptions(const std::string& property,
                                                                         const std::string& key,
                                                                         const FNValue& defaultValue, int options)
{
    // Writes the map directly, without going through bindings(), so it works during construction
    // and inside the hook. Binding a name again replaces its key, default and options.
    bindings_[property] = Binding{key, defaultValue, options};
}

const GWAbstractDefaultDomain::Binding* GWAbstractDefaultDomain::binding(const std::string& property) const
{
    // The pointer handed out stays good when more properties are bound, as a std::map does not
    // move its elements.
    const auto& all = bindings();
    auto found = all.find(property);
    return found == all.end() ? nullptr : &found->second;
}

FNValue GWAbstractDefaultDomain::valueForProperty(const std::string& property) const
{
    const Binding* bound = binding(property);
    if (!bound)
        return {};
    // Only a missing value brings in the default. A stored value of an unexpected type is returned
    // as it is, and the typed readers convert it.
    FNValue stored = store_->objectForKey(bound->key);
    return stored.isNull() ? bound->defaultValue : stored;
}

bool GWAbstractDefaultDomain::boolForProperty(const std::string& property) const
{
    return valueForProperty(property).boolValue();
}

std::int64_t GWAbstractDefaultDomain::integerForProperty(const std::string& property) const
{
    return valueForProperty(property).integerValue();
}

std::int64_t GWAbstractDefaultDomain::integerForPropertyInRange(const std::string& property, std::int64_t minimum,
                                                               std::int64_t maximum) const
{
    const Binding* bound = binding(property);
    FN_ASSERT(bound, "%@ has no property %@", className(), property);
    const FNValue value = valueForProperty(property);
    // Checked as the number it is, before anything narrows it.
    if (value.isInteger() || value.isBoolean()) {
        // Whole numbers are compared as 64-bit integers, since a double cannot hold every one
        // above 2^53 exactly.
        const std::int64_t number = value.integerValue();
        if (number >= minimum && number <= maximum)
            return number;
    } else if (const double number = value.doubleValue(std::nan("")); number >= double(minimum) && number <= double(maximum)) {
        // The fraction is cut off only after the range check: from 1 to 10, 7.9 gives 7, but 0.5
        // and 10.5 are refused. NaN fails both comparisons and so ends at the default.
        return std::int64_t(number);
    }
    // The default is not checked against the range, so a binding needs a default that suits the
    // range its reader asks for.
    const std::int64_t fallback = bound->defaultValue.integerValue();
    FNLog("The default %@ holds %@, which is not a number from %lld to %lld; %lld is used instead", bound->key,
          FNLogQuoted(value.description()), static_cast<long long>(minimum), static_cast<long long>(maximum),
          static_cast<long long>(fallback));
    return fallback;
}

double GWAbstractDefaultDomain::doubleForProperty(const std::string& property) const
{
    return valueForProperty(property).doubleValue();
}

// Stricter about types than the integer reader: a stored true read from 0 to 1 gives 1 there, but
// the default here. A stored integer 3 is accepted as 3.0.
double GWAbstractDefaultDomain::doubleForPropertyInRange(const std::string& property, double minimum, double maximum) const
{
    const Binding* bound = binding(property);
    FN_ASSERT(bound, "%@ has no property %@", className(), property);
    const FNValue value = valueForProperty(property);
    // A boolean or a text is no number, whatever it would convert to; NaN is in no range.
    if (value.isInteger() || value.isReal()) {
        const double number = value.doubleValue();
        if (number >= minimum && number <= maximum)
            return number;
    }
    const double fallback = bound->defaultValue.doubleValue();
    FNLog("The default %@ holds %@, which is not a number from %g to %g; %g is used instead", bound->key,
          FNLogQuoted(value.description()), minimum, maximum, fallback);
    return fallback;
}

std::string GWAbstractDefaultDomain::stringForProperty(const std::string& property) const
{
    return valueForProperty(property).stringValue();
}

std::optional<std::string> GWAbstractDefaultDomain::optionalStringForProperty(const std::string& property) const
{
    const FNValue value = valueForProperty(property);
    // The view may point into the value, so the value is kept in a local until the text has been
    // copied. An empty string is still returned as a string.
    std::optional<std::string_view> text = value.asString();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void GWAbstractDefaultDomain::setValueForProperty(const FNValue& value, const std::string& property)
{
    const Binding* bound = binding(property);
    FN_ASSERT(bound, "%@ has no property %@", className(), property);
    if (value.isNull())
        store_->removeObjectForKey(bound->key);
    else
        store_->setObjectForKey(value, bound->key);
}

std::string GWAbstractDefaultDomain::keyForProperty(const std::string& property) const
{
    const Binding* bound = binding(property);
    return bound ? bound->key : std::string();
}

int GWAbstractDefaultDomain::optionsForProperty(const std::string& property) const
{
    const Binding* bound = binding(property);
    return bound ? bound->options : 0;
}

std::vector<std::string> GWAbstractDefaultDomain::boundKeys() const
{
    // Follows the order of the property names, not of the keys; a key bound to two properties
    // appears twice.
    std::vector<std::string> keys;
    for (const auto& [property, bound] : bindings())
        keys.push_back(bound.key);
    return keys;
}

void GWAbstractDefaultDomain::synchronize()
{
    store_->synchronize();
}

std::shared_ptr<FNNotificationObservation> GWAbstractDefaultDomain::observeDefaultOnQueueWithBlock(
    const std::string& property, std::shared_ptr<FNQueue> queue, std::function<void()> block)
{
    // The property is turned into its key once, here. The block is given neither key nor value and
    // reads the property again if it needs it, which also yields the default after a removal. Only
    // the block is captured, so the observation does not keep this domain alive.
    return store_->observeKeys({keyForProperty(property)}, std::move(queue),
                               [block = std::move(block)](const std::string&, const FNValue&) { block(); });
}
