#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What clients and the shell share of the application service: its identifier, message keys and
// entitlements, and the shortcut items with their encoded form.
inline constexpr char HTSApplicationServiceIdentifier[] = "com.varnel.hearth.application-service";
inline constexpr char kHTSApplicationServiceMessageKeyBundleIdentifier[] = "bundleIdentifier";
inline constexpr char kHTSApplicationServiceClientMessageKeyRemovabilityAllowed[] = "removalAllowed";
inline constexpr char kHTSApplicationServiceServerMessageKeyRemovability[] = "removability";
inline constexpr char kHTSApplicationServiceMessageKeyShortcutItems[] = "shortcutItems";
inline constexpr char HTSApplicationRemovabilityProxyEntitlement[] = "com.varnel.hearth.application-removability.proxy";
inline constexpr char HTSApplicationShortcutServiceFullAccessEntitlement[] = "com.varnel.hearth.application-shortcuts.full";
inline constexpr char HTSApplicationShortcutServiceFullAccessEntitlementObfuscated[] = "com.varnel.hearth.asf";
inline constexpr char HTSApplicationShortcutServiceCustomImageEntitlement[] =
    "com.varnel.hearth.application-shortcuts.custom-image";
inline constexpr char HTSApplicationShortcutServiceCustomImageEntitlementObfuscated[] = "com.varnel.hearth.asci";

// The picture beside a shortcut item's title.
class HTSApplicationShortcutIcon : public FNObject {
public:
    virtual std::string iconClassName() const = 0;
    virtual FNValue encoded() const = 0;
    // Nothing for an encoding of no known kind.
    static std::shared_ptr<HTSApplicationShortcutIcon> iconWithEncoding(const FNValue& encoding);
};

// One of the system's own glyphs.
class HTSApplicationShortcutSystemIcon : public HTSApplicationShortcutIcon {
public:
    explicit HTSApplicationShortcutSystemIcon(std::int64_t type) : type_(type) {}
    std::int64_t type() const { return type_; }
    std::string iconClassName() const override { return "HTSApplicationShortcutSystemIcon"; }
    FNValue encoded() const override;

private:
    const std::int64_t type_;
};

// A picture of the application's own bundle, by name, tinted like the system's glyphs.
class HTSApplicationShortcutTemplateIcon : public HTSApplicationShortcutIcon {
public:
    explicit HTSApplicationShortcutTemplateIcon(std::string templateImageName) : templateImageName_(std::move(templateImageName)) {}
    const std::string& templateImageName() const { return templateImageName_; }
    std::string iconClassName() const override { return "HTSApplicationShortcutTemplateIcon"; }
    FNValue encoded() const override;

private:
    const std::string templateImageName_;
};

// A picture of the sender's own, shown unmasked.
class HTSApplicationShortcutCustomImageIcon : public HTSApplicationShortcutIcon {
public:
    explicit HTSApplicationShortcutCustomImageIcon(FNData imageData) : imageData_(std::move(imageData)) {}
    const FNData& imageData() const { return imageData_; }
    std::string iconClassName() const override { return "HTSApplicationShortcutCustomImageIcon"; }
    FNValue encoded() const override;

private:
    const FNData imageData_;
};

// A contact's monogram, or a picture of them.
class HTSApplicationShortcutContactIcon : public HTSApplicationShortcutIcon {
public:
    HTSApplicationShortcutContactIcon(std::string firstName, std::string lastName, std::optional<FNData> imageData)
        : firstName_(std::move(firstName)), lastName_(std::move(lastName)), imageData_(std::move(imageData))
    {
    }
    const std::string& firstName() const { return firstName_; }
    const std::string& lastName() const { return lastName_; }
    const std::optional<FNData>& imageData() const { return imageData_; }
    std::string iconClassName() const override { return "HTSApplicationShortcutContactIcon"; }
    FNValue encoded() const override;

private:
    const std::string firstName_;
    const std::string lastName_;
    const std::optional<FNData> imageData_;
};

// A dynamic shortcut item of an application: a value; copies share nothing mutable.
class HTSApplicationShortcutItem : public FNObject {
public:
    HTSApplicationShortcutItem(std::string type, std::string localizedTitle) : type_(std::move(type)), localizedTitle_(std::move(localizedTitle)) {}

    const std::string& type() const { return type_; }
    const std::string& localizedTitle() const { return localizedTitle_; }
    const std::optional<std::string>& localizedSubtitle() const { return localizedSubtitle_; }
    void setLocalizedSubtitle(std::optional<std::string> subtitle) { localizedSubtitle_ = std::move(subtitle); }
    const std::shared_ptr<HTSApplicationShortcutIcon>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<HTSApplicationShortcutIcon> icon) { icon_ = std::move(icon); }
    const FNValue& userInfo() const { return userInfo_; }
    void setUserInfo(FNValue userInfo) { userInfo_ = std::move(userInfo); }
    const std::optional<std::string>& bundleIdentifierToLaunch() const { return bundleIdentifierToLaunch_; }
    void setBundleIdentifierToLaunch(std::optional<std::string> identifier) { bundleIdentifierToLaunch_ = std::move(identifier); }
    // 1 launches the application in the background; 0, in front.
    std::int64_t activationMode() const { return activationMode_; }
    void setActivationMode(std::int64_t mode) { activationMode_ = mode; }

    std::shared_ptr<HTSApplicationShortcutItem> copy() const;
    FNValue encoded() const;
    // Nothing for an encoding without a type and a title.
    static std::shared_ptr<HTSApplicationShortcutItem> itemWithEncoding(const FNValue& encoding);
    // Items of an encoded array, the undecodable left out.
    static std::vector<std::shared_ptr<HTSApplicationShortcutItem>> itemsWithEncodings(const FNValue& encodings);
    static FNValue encodingsOfItems(const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items);

    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

private:
    std::string type_;
    std::string localizedTitle_;
    std::optional<std::string> localizedSubtitle_;
    std::shared_ptr<HTSApplicationShortcutIcon> icon_;
    FNValue userInfo_;
    std::optional<std::string> bundleIdentifierToLaunch_;
    std::int64_t activationMode_ = 0;
};
