#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWDescriptionProviding.h"
#include "groundwork/GWSettingDescriptionProvider.h"
#include "groundwork/GWSettingFlag.h"

#include <map>
#include <memory>
#include <vector>

class GWMutableSettings;

// A settings container by small integer keys: per key a three-valued flag and an object, each
// present or not, independently. An absent flag reads as not set, an absent object as null.
class GWSettings : public FNObject, public GWDescriptionProviding {
public:
    GWSettings();
    ~GWSettings() override;

    GWSettingFlag flagForSetting(GWSettingKey setting) const;
    // YES only for a flag that is yes; no and not set both read NO.
    bool boolForSetting(GWSettingKey setting) const;
    FNValue objectForSetting(GWSettingKey setting) const;
    bool isEmpty() const;
    // The keys holding a flag or an object, ascending.
    std::vector<GWSettingKey> allSettings() const;

    // Copies hold the same flags and objects and no description provider.
    std::shared_ptr<GWSettings> copy() const;
    std::shared_ptr<GWMutableSettings> mutableCopy() const;

    // Names the keys in descriptions. Not owned: an owner that registers itself unregisters
    // before it goes.
    GWSettingDescriptionProvider* descriptionProvider() const { return descriptionProvider_; }
    void setDescriptionProvider(GWSettingDescriptionProvider* provider) { descriptionProvider_ = provider; }

    // FNObject: equal when they hold the same flags and objects.
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    // GWDescriptionProviding: the body holds one line per key, named by the provider (else by
    // number), the flag as "YES"/"NO" and the object by its description; a key holding both
    // gets a line for each.
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

protected:
    // Applying settings copies their maps as they are, whichever container they come from.
    friend class GWMutableSettings;

    std::map<GWSettingKey, GWSettingFlag> flags_;
    std::map<GWSettingKey, FNValue> objects_;

private:
    GWSettingDescriptionProvider* descriptionProvider_ = nullptr;
};
