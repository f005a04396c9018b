#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FNBundle;
class SHApplicationLoad;

// What loading an application reads from its bundle's files: the information (strings cut to
// length), the localized values laid over it, the entitlements, and when the information file last
// changed. Kept across boots, it spares a later load the reading of a bundle that did not change.
struct SHBundleContents {
    FNValue information;
    FNValue localized;
    FNValue entitlements;
    FNDate modificationDate;
    // Read without a log line: loading from these contents again says all the reading said.
    bool readQuietly = false;
    // Of a fresh read only: the information file's and the bundle folder's status as the read's
    // own opens saw them before their contents were read; nothing for a link or what was not read.
    std::optional<struct stat> informationStatus;
    std::optional<struct stat> folderStatus;
};

// Whether a text may name an application: a reverse-domain name of letters, digits, '-' and '_'
// between single dots, at most 255 bytes. Identifiers reach file names, scene names and notify
// names, so anything else ("..", a separator, control characters, nothing) is refused wherever
// one comes in.
bool SHIsValidBundleIdentifier(std::string_view identifier);

// Kinds of installed application, as the scene server tells them apart.
enum SHApplicationType : std::int32_t {
    SHApplicationTypeInternal = 0,
    SHApplicationTypeSystem = 1,
    SHApplicationTypeUser = 2,
};

// The keys of a bundle's information the scene server reads itself.
inline constexpr const char* kSHApplicationTypeKey = "HTApplicationType";
inline constexpr const char* kSHBundleSDKVersionKey = "FCBundleSDKVersion";
inline constexpr const char* kSHStatusBarStyleKey = "PWStatusBarStyle";
inline constexpr const char* kSHSupportedInterfaceOrientationsKey = "PWSupportedInterfaceOrientations";
// The entitlements of an application, a dictionary file at the top of its bundle.
inline constexpr const char* kSHEntitlementsFileName = "Entitlements.plist";
inline constexpr const char* kSHGazetteBundleIdentifier = "com.varnel.gazette";

// What the scene server knows of one installed application that does not change while it stays
// installed: its identity, where it lives and the basic facts of its information property list.
// A subclass derives more from the same property list in the parse hook, which loading calls
// once, after the base facts are read. Nothing read from the bundle is trusted: a value of the
// wrong type counts as absent.
class SHApplicationInfo : public FNObject {
public:
    // Launch defaults the information names.
    struct Defaults {
        // -1 when the information names none.
        std::int32_t statusBarStyle = -1;
        bool statusBarHidden = false;
        // The launch images' file name ("PWLaunchImageFile"); empty when it names none.
        std::string launchImageFile;
    };

    SHApplicationInfo() = default;

    // Reads the bundle and runs the parse hook; false, with a log line saying why, when the bundle
    // cannot be an application (no usable bundle identifier, an information file too large).
    // The load, when given, is what this bundle shares with the others of the same load.
    bool loadFromBundle(const std::shared_ptr<FNBundle>& bundle, const std::shared_ptr<SHApplicationLoad>& load = nullptr);
    // The same, from contents read from the bundle before instead of from its files (when given);
    // with read, what the files held when they were read now.
    bool loadFromBundleContents(const std::shared_ptr<FNBundle>& bundle, const std::shared_ptr<SHApplicationLoad>& load,
                                const SHBundleContents* known, SHBundleContents* read);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // Device paths: the bundle, the folder holding it, and the data container (empty for none).
    const std::string& bundleURL() const { return bundleURL_; }
    const std::string& bundleContainerURL() const { return bundleContainerURL_; }
    const std::string& dataContainerURL() const { return dataContainerURL_; }
    SHApplicationType type() const { return type_; }
    // Always a dictionary.
    const FNValue& entitlements() const { return entitlements_; }
    // The information with its localized values laid over; always a dictionary.
    const FNValue& infoDictionary() const { return infoDictionary_; }
    // The localized display name, else the bundle name; empty when it has neither.
    const std::string& displayName() const { return displayName_; }
    const std::string& bundleVersion() const { return bundleVersion_; }
    // When the information file last changed.
    FNDate modificationDate() const { return modificationDate_; }
    const Defaults& defaults() const { return defaults_; }
    // Grows each time the installer writes the bundle again; 0 for a bundle it never wrote.
    std::uint64_t sequenceNumber() const { return sequenceNumber_; }
    void _setSequenceNumber(std::uint64_t number) { sequenceNumber_ = number; }
    bool supportsAllInterfaceOrientations() const { return supportsAllInterfaceOrientations_; }
    bool isGazette() const { return bundleIdentifier_ == kSHGazetteBundleIdentifier; }
    // Whether the development kit named by the information is the version or a later one; an
    // application that names none counts as built with the current kit.
    bool builtOnOrAfterSDKVersion(const std::string& version) const;
    // Whether the information names the device family (1 phone, 2 tablet) under
    // "PWDeviceFamily", one number or a list of them; one that names none is a phone application.
    bool supportsDeviceFamily(int family) const;

    // The same identity, information and entitlements: the installed application did not change.
    bool isSameInstallationAs(const SHApplicationInfo& other) const;

    std::string description() const override;

    // Information files past this size are not read.
    static constexpr std::size_t kMaximumInfoFileSize = 1024 * 1024;
    // Bundle identifiers past this length are refused.
    static constexpr std::size_t kMaximumBundleIdentifierLength = 255;
    // Names and other strings of the information past this length (in bytes) are cut to it.
    static constexpr std::size_t kMaximumInfoStringLength = 1024;

protected:
    // The load this information is being read in; nullptr outside loadFromBundle.
    const std::shared_ptr<SHApplicationLoad>& currentLoad() const { return currentLoad_; }
    // Runs once, while loading, after the base facts are read.
    virtual void _parse(const FNValue& infoDictionary, const std::shared_ptr<FNBundle>& bundle)
    {
        (void)infoDictionary;
        (void)bundle;
    }

private:
    std::string bundleIdentifier_;
    std::string bundleURL_;
    std::string bundleContainerURL_;
    std::string dataContainerURL_;
    SHApplicationType type_ = SHApplicationTypeUser;
    FNValue entitlements_ = FNValue::dictionary();
    FNValue infoDictionary_ = FNValue::dictionary();
    std::string displayName_;
    std::string bundleVersion_;
    std::optional<std::string> sdkVersion_;
    FNDate modificationDate_;
    Defaults defaults_;
    std::uint64_t sequenceNumber_ = 0;
    bool supportsAllInterfaceOrientations_ = false;
    std::shared_ptr<SHApplicationLoad> currentLoad_;
};
