#pragma once

#include <memory>

class _PWLegibilitySettings;
class HTFLegibilitySettingsProvider;

// Told when a provider's legibility settings changed.
class HTFLegibilitySettingsProviderDelegate {
public:
    virtual ~HTFLegibilitySettingsProviderDelegate() = default;
    virtual void providerLegibilitySettingsChanged(const std::shared_ptr<HTFLegibilitySettingsProvider>& provider) = 0;
};

// Something that says how text over it should look, and tells its delegate when that changes.
class HTFLegibilitySettingsProvider {
public:
    virtual ~HTFLegibilitySettingsProvider() = default;
    virtual std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const = 0;
    virtual std::shared_ptr<HTFLegibilitySettingsProviderDelegate> delegate() const = 0;
    virtual void setDelegate(const std::shared_ptr<HTFLegibilitySettingsProviderDelegate>& delegate) = 0;
};
