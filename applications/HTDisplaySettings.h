#pragma once

#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTProcessSettings.h"
#include "applications/HTStateSettings.h"
#include "groundwork/GWDescriptionProviding.h"

#include <memory>

// One settings bag of each family held together, for what carries all four (an application, an
// alert, the options of a display change). A write that stores something makes its family's bag
// when there is none; reads of an absent bag answer not set, no or null.
class HTDisplaySettings : public FNObject, public GWDescriptionProviding {
public:
    // The activation, deactivation and state bags are made here, the process bag on its first write.
    HTDisplaySettings();

    const std::shared_ptr<HTActivationSettings>& activationSettings() const { return activationSettings_; }
    void setActivationSettings(std::shared_ptr<HTActivationSettings> settings) { activationSettings_ = std::move(settings); }
    void setFlagForActivationSetting(GWSettingFlag flag, GWSettingKey setting);
    GWSettingFlag flagForActivationSetting(GWSettingKey setting) const;
    bool boolForActivationSetting(GWSettingKey setting) const;
    void setObjectForActivationSetting(const FNValue& object, GWSettingKey setting);
    // Subclasses may answer some settings themselves.
    virtual FNValue objectForActivationSetting(GWSettingKey setting) const;
    std::shared_ptr<HTActivationSettings> copyActivationSettings() const;
    void applyActivationSettings(const HTActivationSettings* other);
    void clearActivationSettings();

    const std::shared_ptr<HTDeactivationSettings>& deactivationSettings() const { return deactivationSettings_; }
    void setDeactivationSettings(std::shared_ptr<HTDeactivationSettings> settings) { deactivationSettings_ = std::move(settings); }
    void setFlagForDeactivationSetting(GWSettingFlag flag, GWSettingKey setting);
    GWSettingFlag flagForDeactivationSetting(GWSettingKey setting) const;
    bool boolForDeactivationSetting(GWSettingKey setting) const;
    void setObjectForDeactivationSetting(const FNValue& object, GWSettingKey setting);
    FNValue objectForDeactivationSetting(GWSettingKey setting) const;
    std::shared_ptr<HTDeactivationSettings> copyDeactivationSettings() const;
    void applyDeactivationSettings(const HTDeactivationSettings* other);
    void clearDeactivationSettings();

    const std::shared_ptr<HTStateSettings>& stateSettings() const { return stateSettings_; }
    void setStateSettings(std::shared_ptr<HTStateSettings> settings) { stateSettings_ = std::move(settings); }
    void setFlagForStateSetting(GWSettingFlag flag, GWSettingKey setting);
    GWSettingFlag flagForStateSetting(GWSettingKey setting) const;
    bool boolForStateSetting(GWSettingKey setting) const;
    void setObjectForStateSetting(const FNValue& object, GWSettingKey setting);
    FNValue objectForStateSetting(GWSettingKey setting) const;
    std::shared_ptr<HTStateSettings> copyStateSettings() const;
    void applyStateSettings(const HTStateSettings* other);
    void clearStateSettings();

    const std::shared_ptr<HTProcessSettings>& processSettings() const { return processSettings_; }
    void setProcessSettings(std::shared_ptr<HTProcessSettings> settings) { processSettings_ = std::move(settings); }
    void setFlagForProcessSetting(GWSettingFlag flag, GWSettingKey setting);
    GWSettingFlag flagForProcessSetting(GWSettingKey setting) const;
    bool boolForProcessSetting(GWSettingKey setting) const;
    void setObjectForProcessSetting(const FNValue& object, GWSettingKey setting);
    FNValue objectForProcessSetting(GWSettingKey setting) const;
    std::shared_ptr<HTProcessSettings> copyProcessSettings() const;
    void applyProcessSettings(const HTProcessSettings* other);
    void clearProcessSettings();

    // A new holder into which the four bags are applied: activation, deactivation, state, process.
    std::shared_ptr<HTDisplaySettings> copyDisplaySettings() const;

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

    std::string description() const override;

protected:
    // Holders that make every bag on its first write, and drop the activation, deactivation and
    // state bags when they are cleared.
    struct LazyBags {};
    explicit HTDisplaySettings(LazyBags);

    // The entries of the four bags, for a subclass's own description.
    void appendSettingsBags(GWDescriptionBuilder& builder) const;

private:
    template <typename Bag> static Bag* bagForWrite(std::shared_ptr<Bag>& bag, bool stores)
    {
        if (!bag && stores)
            bag = std::make_shared<Bag>();
        return bag.get();
    }
    template <typename Bag> void clearBag(std::shared_ptr<Bag>& bag)
    {
        if (dropsBagsOnClear_)
            bag = nullptr;
        else if (bag)
            bag->clearSettings();
    }

    std::shared_ptr<HTActivationSettings> activationSettings_;
    std::shared_ptr<HTDeactivationSettings> deactivationSettings_;
    std::shared_ptr<HTStateSettings> stateSettings_;
    std::shared_ptr<HTProcessSettings> processSettings_;
    const bool dropsBagsOnClear_ = false;
};
