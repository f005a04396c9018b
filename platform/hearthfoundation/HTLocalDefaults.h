#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"
#include "hearthfoundation/HTAbstractDefaults.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The shell's own settings, in the shell's defaults domain.
inline constexpr const char* kHTLocalDefaultsDomain = "com.varnel.hearth";

// Start-up facts that outlive a run: the build last started under, and why the last run relaunched.
class HTBootDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTBootDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::string lastSystemBuildVersion() const { return stringForProperty("lastSystemBuildVersion"); }
    void setLastSystemBuildVersion(const std::string& build) { setValueForProperty(build, "lastSystemBuildVersion"); }
    bool restartForLanguageChanged() const { return boolForProperty("restartForLanguageChanged"); }
    void setRestartForLanguageChanged(bool flag) { setValueForProperty(flag, "restartForLanguageChanged"); }
    bool restartForLanguageSetup() const { return boolForProperty("restartForLanguageSetup"); }
    void setRestartForLanguageSetup(bool flag) { setValueForProperty(flag, "restartForLanguageSetup"); }
    bool restartForLanguageWhileLocked() const { return boolForProperty("restartForLanguageWhileLocked"); }
    void setRestartForLanguageWhileLocked(bool flag) { setValueForProperty(flag, "restartForLanguageWhileLocked"); }

    std::string relaunchReason() const { return stringForProperty("relaunchReason"); }
    void setRelaunchReason(const std::string& reason) { setValueForProperty(reason, "relaunchReason"); }
    std::string urlToRelaunchToAfterBoot() const { return stringForProperty("urlToRelaunchToAfterBoot"); }
    void setUrlToRelaunchToAfterBoot(const std::string& url)
    {
        setValueForProperty(url.empty() ? FNValue() : FNValue(url), "urlToRelaunchToAfterBoot");
    }

protected:
    void _bindAndRegisterDefaults() override;
};

// Settings of the tunable-parameter tree.
class HTPrototypingDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPrototypingDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool prototypeSettingsNeedsMigration() const { return boolForProperty("prototypeSettingsNeedsMigration"); }
    void setPrototypeSettingsNeedsMigration(bool flag) { setValueForProperty(flag, "prototypeSettingsNeedsMigration"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// The shell's local defaults, one object per area, each made on first use; all areas share one
// store of the shell's domain, so a change in one is saved by synchronizing any.
class HTLocalDefaults : public HTAbstractDefaults {
public:
    HTLocalDefaults();
    std::shared_ptr<FNUserDefaults> store() const { return store_; }

    std::shared_ptr<HTBootDefaults> bootDefaults();
    std::shared_ptr<HTPrototypingDefaults> prototypingDefaults();

    // Drops keys that earlier versions of the shell wrote and no area reads any more.
    void migrateAndRemoveOldDefaults();
    void synchronizeDefaults();

    // Keys that older shells wrote and nothing reads now; removed by migrateAndRemoveOldDefaults.
    static const std::vector<std::string>& legacyKeys();
    static void setLegacyKeysForTesting(std::vector<std::string> keys);

private:
    std::shared_ptr<FNUserDefaults> store_;
    std::shared_ptr<HTBootDefaults> bootDefaults_;
    std::shared_ptr<HTPrototypingDefaults> prototypingDefaults_;
};
