#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNQueue;
class FNUserDefaults;

// A group of typed settings over one defaults domain: each property is bound to a key with a
// default (and an option passed through for the domain's own use), so callers read and write
// properties instead of keys.
class GWAbstractDefaultDomain : public FNObject {
public:
    const std::string& domain() const { return domain_; }
    std::shared_ptr<FNUserDefaults> store() const { return store_; }

    // The stored value of a bound property, else its default.
    FNValue valueForProperty(const std::string& property) const;
    bool boolForProperty(const std::string& property) const;
    std::int64_t integerForProperty(const std::string& property) const;
    // The stored number when it lies from minimum to maximum, else (with a log line) the default.
    std::int64_t integerForPropertyInRange(const std::string& property, std::int64_t minimum, std::int64_t maximum) const;
    double doubleForProperty(const std::string& property) const;
    // The stored number when it is one within the range, else the default (logged, naming the key).
    double doubleForPropertyInRange(const std::string& property, double minimum, double maximum) const;
    std::string stringForProperty(const std::string& property) const;
    // The value when it is a string; nothing for any other value.
    std::optional<std::string> optionalStringForProperty(const std::string& property) const;
    // Null removes the stored value, so the default shows again.
    void setValueForProperty(const FNValue& value, const std::string& property);

    // The key a property is bound to; empty for an unbound name.
    std::string keyForProperty(const std::string& property) const;
    int optionsForProperty(const std::string& property) const;
    std::vector<std::string> boundKeys() const;
    void synchronize();
    // Calls the block on the queue after each change of the property's stored value, until the
    // observation ends.
    [[nodiscard]] std::shared_ptr<FNNotificationObservation>
    observeDefaultOnQueueWithBlock(const std::string& property, std::shared_ptr<FNQueue> queue, std::function<void()> block);

protected:
    // On its own store of the domain, or on one it shares with the other groups of that domain.
    explicit GWAbstractDefaultDomain(std::string domain, std::shared_ptr<FNUserDefaults> store = nullptr);
    // Subclasses bind their properties here; called once, before the first property is used.
    virtual void _bindAndRegisterDefaults() {}
    void _bindPropertyWithDefaultKeyToDefaultValueOptions(const std::string& property, const std::string& key,
                                                          const FNValue& defaultValue, int options);

private:
    friend class GWDefaultProperty;
    struct Binding {
        std::string key;
        FNValue defaultValue;
        int options;
    };
    const Binding* binding(const std::string& property) const;
    const std::map<std::string, Binding>& bindings() const;

    std::string domain_;
    std::shared_ptr<FNUserDefaults> store_;
    mutable std::once_flag bound_;
    mutable std::map<std::string, Binding> bindings_;
};

// One property of a defaults domain, declared once as a member of the domain with its name, key,
// default and options; it binds itself, so the name, the key and the default are spelled nowhere
// else. The domain's accessors read and write through it:
//
//     bool dontLockEver() const { return dontLockEver_.boolValue(); }
//     void setDontLockEver(bool flag) { dontLockEver_.set(flag); }
//     ...
//     GWDefaultProperty dontLockEver_{*this, "dontLockEver", "DontLockEver", false};
class GWDefaultProperty {
public:
    GWDefaultProperty(GWAbstractDefaultDomain& domain, const char* name, const char* key, const FNValue& defaultValue,
                      int options = 1)
        : domain_(domain), name_(name)
    {
        domain_._bindPropertyWithDefaultKeyToDefaultValueOptions(name, key, defaultValue, options);
    }
    GWDefaultProperty(const GWDefaultProperty&) = delete;
    GWDefaultProperty& operator=(const GWDefaultProperty&) = delete;

    const char* name() const { return name_; }
    FNValue value() const { return domain_.valueForProperty(name_); }
    bool boolValue() const { return domain_.boolForProperty(name_); }
    std::int64_t integerValue() const { return domain_.integerForProperty(name_); }
    std::int64_t integerValueInRange(std::int64_t minimum, std::int64_t maximum) const
    {
        return domain_.integerForPropertyInRange(name_, minimum, maximum);
    }
    double doubleValue() const { return domain_.doubleForProperty(name_); }
    double doubleValueInRange(double minimum, double maximum) const
    {
        return domain_.doubleForPropertyInRange(name_, minimum, maximum);
    }
    std::string stringValue() const { return domain_.stringForProperty(name_); }
    std::optional<std::string> optionalStringValue() const { return domain_.optionalStringForProperty(name_); }
    void set(const FNValue& value) { domain_.setValueForProperty(value, name_); }

private:
    GWAbstractDefaultDomain& domain_;
    const char* name_;
};
