/*
 * Maps property names to keys in a user defaults store, each with a default value, and reads and
 * writes the store through that map. Lookups go through bindings(), which has the map filled
 * before its first use; the typed getters convert what valueForProperty returns.
 */
#include "hearthfoundation/HTAbstractDefaults.h"

#include "foundation/FNAssert.h"
#include "foundation/FNUserDefaults.h"

// The fallback store is made from domain_ because the parameter has been moved from by then, so
// domain_ must be declared before store_.
HTAbstractDefaults::HTAbstractDefaults(std::string domain, std::shared_ptr<FNUserDefaults> store)
    : domain_(std::move(domain)), store_(store ? std::move(store) : FNUserDefaults::withDomain(domain_))
{
}

const std::map<std::string, HTAbstractDefaults::Binding>& HTAbstractDefaults::bindings() const
{
    // Threads that arrive during the first call wait until the map is filled. The binding code
    // must not call a getter here, since that would enter the same call_once again.
    std::call_once(bound_, [this] { const_cast<HTAbstractDefaults*>(this)->_bindAndRegisterDefaults(); });
    return bindings_;
}

void HTAbstractDefaults::_bindPropertyWithDefaultKeyToDefaultValueOptions(const std::string& property,
                                                                         const std::string& key,
                                                                         const FNValue& defaultValue, int options)
{
    bindings_[property] = Binding{key, defaultValue, options};
}

const HTAbstractDefaults::Binding* HTAbstractDefaults::binding(const std::string& property) const
{
    const auto& all = bindings();
    auto found = all.find(property);
    return found == all.end() ? nullptr : &found->second;
}

FNValue HTAbstractDefaults::valueForProperty(const std::string& property) const
{
    const Binding* bound = binding(property);
    if (!bound)
        return {};
    FNValue stored = store_->objectForKey(bound->key);
    // The default stands in for a missing value only: with default 5 and a stored 0, the result is
    // 0.
    return stored.isNull() ? bound->defaultValue : stored;
}

bool HTAbstractDefaults::boolForProperty(const std::string& property) const
{
    return valueForProperty(property).boolValue();
}

std::int64_t HTAbstractDefaults::integerForProperty(const std::string& property) const
{
    return valueForProperty(property).integerValue();
}

double HTAbstractDefaults::doubleForProperty(const std::string& property) const
{
    return valueForProperty(property).doubleValue();
}

std::string HTAbstractDefaults::stringForProperty(const std::string& property) const
{
    return valueForProperty(property).stringValue();
}

void HTAbstractDefaults::setValueForProperty(const FNValue& value, const std::string& property)
{
    const Binding* bound = binding(property);
    FN_ASSERT(bound, "%@ has no property %@", className(), property);
    // Null takes the stored value away, so the next read falls back to the default.
    if (value.isNull())
        store_->removeObjectForKey(bound->key);
    else
        store_->setObjectForKey(value, bound->key);
}

std::string HTAbstractDefaults::keyForProperty(const std::string& property) const
{
    const Binding* bound = binding(property);
    return bound ? bound->key : std::string();
}

std::vector<std::string> HTAbstractDefaults::boundKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [property, bound] : bindings())
        keys.push_back(bound.key);
    // Ordered by property name, not by key, and a key bound to two properties appears twice.
    return keys;
}

void HTAbstractDefaults::synchronize()
{
    store_->synchronize();
}
