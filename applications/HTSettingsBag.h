#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWDescriptionProviding.h"
#include "groundwork/GWSettingDescriptionProvider.h"
#include "groundwork/GWSettingFlag.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class GWMutableSettings;

// What the families of settings bags share: a settings container by small integer keys whose
// descriptions name the keys from the family's table. Key 0 of every family is never stored.
class HTSettingsBag : public FNObject, public GWSettingDescriptionProvider, public GWDescriptionProviding {
public:
    ~HTSettingsBag() override;

    const std::shared_ptr<GWMutableSettings>& settings() const { return settings_; }

    // Not set clears the key's flag; a null object clears its object.
    void setFlagForSetting(GWSettingFlag flag, GWSettingKey setting);
    GWSettingFlag flagForSetting(GWSettingKey setting) const;
    // Yes only for a flag that is yes.
    bool boolForSetting(GWSettingKey setting) const;
    void setObjectForSetting(const FNValue& object, GWSettingKey setting);
    FNValue objectForSetting(GWSettingKey setting) const;
    // Lays every flag and object of the other over this bag's; nullptr does nothing.
    void applySettings(const HTSettingsBag* other);
    void clearSettings();
    bool isEmpty() const;

    // GWSettingDescriptionProvider: the family's name for the key, nothing for a number it does not name.
    std::optional<std::string> keyDescriptionForSetting(GWSettingKey setting) const override;

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

    std::string description() const override;

protected:
    template <typename Bag> static std::shared_ptr<Bag> copyOf(const Bag& bag)
    {
        auto copy = std::make_shared<Bag>();
        copy->applySettings(&bag);
        return copy;
    }
    // The names by key number; a null entry is a key in use that descriptions leave unnamed.
    explicit HTSettingsBag(std::span<const char* const> keyNames);

private:
    const std::shared_ptr<GWMutableSettings> settings_;
    const std::span<const char* const> keyNames_;
};
