#pragma once

#include "controlcenter/HTCCButtonModule.h"

#include <optional>
#include <string>

// A button that opens an installed application (marked as opened from the control centre, with
// the module's URL): named after the application, hidden while the application's icon is hidden
// or restricted, and counted under the application's bundle identifier.
class HTCCShortcutModule : public HTCCButtonModule {
public:
    const std::optional<std::string>& displayID() const { return displayID_; }
    void setDisplayID(const std::optional<std::string>& displayID) { displayID_ = displayID; }
    const std::optional<std::string>& url() const { return url_; }
    void setURL(const std::optional<std::string>& url) { url_ = url; }

    std::optional<std::string> identifier() const override;
    std::string displayName() const override;
    std::optional<std::string> tallyKey() const override { return displayID_; }
    bool isRestricted() const override;

    void activateApp();
    void activateAppWithDisplayIDURL(const std::string& displayID, const std::optional<std::string>& url);

protected:
    bool _toggleState() override;
    // What the module's class answers when it opens no application.
    virtual std::optional<std::string> _classIdentifier() const { return std::nullopt; }
    virtual std::string _classDisplayName() const { return HTCCButtonModule::displayName(); }

private:
    std::optional<std::string> displayID_;
    std::optional<std::string> url_;
};

// A shortcut class's identity given to its instances.
template <typename Module> class HTCCShortcutModuleOf : public HTCCShortcutModule {
protected:
    std::optional<std::string> _classIdentifier() const override { return Module::classIdentifier(); }
    std::string _classDisplayName() const override { return Module::classDisplayName(); }
};
