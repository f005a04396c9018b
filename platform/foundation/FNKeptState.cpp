/*
 * Holds one domain's values in memory, loaded once from its property list and written back whole
 * on each change. The typed readers fetch through objectForKey(), which takes the lock, and check
 * the value after it is released. Without a device root path there is no file, so reads find
 * nothing and changes are dropped.
 */
#include "foundation/FNKeptState.h"

#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNSavedFile.h"

#include <cmath>

namespace {

constexpr std::size_t kFNKeptStateMaxBytes = 64 * 1024;

} // namespace

FNKeptState::FNKeptState(std::string domain) : domain_(std::move(domain))
{
    if (!FNDevice::hasRootPath())
        return;
    file_ = std::make_unique<FNSavedFile>(FNDevice::preferencesDirectory() + "/" + domain_ + ".plist", "Kept state",
                                          kFNKeptStateMaxBytes);
    // After a failed read the dictionary stays empty, so each key reads as absent.
    if (const auto reading = file_->read(); reading.hasValue())
        values_ = reading.value;
}

FNKeptState::~FNKeptState() = default;

FNValue FNKeptState::objectForKey(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return values_[key];
}

void FNKeptState::noteIgnoredValueForKey(const std::string& key, const FNValue& value) const
{
    FNLogError("Ignoring the kept %@ of %@, which is not what it keeps: %@", key, domain_, value.description());
}

std::optional<bool> FNKeptState::boolForKey(const std::string& key) const
{
    const FNValue value = objectForKey(key);
    if (value.isNull())
        return std::nullopt;
    // Numbers are not converted: a stored integer 1 is logged and ignored.
    if (!value.isBoolean()) {
        noteIgnoredValueForKey(key, value);
        return std::nullopt;
    }
    return value.boolValue();
}

std::optional<double> FNKeptState::numberForKey(const std::string& key, double minimum, double maximum) const
{
    const FNValue value = objectForKey(key);
    if (value.isNull())
        return std::nullopt;
    // Other kinds become NAN, so the one test below turns away wrong kinds, infinities and numbers
    // out of range; both bounds are allowed.
    const double number = value.isInteger() || value.isReal() ? value.doubleValue() : NAN;
    if (!std::isfinite(number) || number < minimum || number > maximum) {
        noteIgnoredValueForKey(key, value);
        return std::nullopt;
    }
    return number;
}

void FNKeptState::setObjectForKey(const FNValue& value, const std::string& key)
{
    // Held through the write, so two setters cannot each save a copy that lacks the other's
    // change.
    std::lock_guard lock(mutex_);
    if (!file_ || values_[key] == value)
        return;
    FNValue changed = values_;
    if (value.isNull())
        changed.remove(key);
    else
        changed.set(key, value);
    std::string error;
    // A failed write changes nothing, here as on the disk.
    if (!file_->write(changed, FNPropertyListFormat::Binary, &error)) {
        FNLogError("Could not keep %@ of %@: %@", key, domain_, error);
        return;
    }
    values_ = std::move(changed);
}
