#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>

// An activity continued from another device, rebuilt here from its identifier with the user
// information its payload carries. Invalidated once the shell has handed it on.
class UYUserActivity : public FNObject {
public:
    // None, with the reason in error, when the service holds no activity of that identifier.
    static std::shared_ptr<UYUserActivity> userActivityFromUUID(const std::string& identifier, std::string* error);
    UYUserActivity(std::string identifier, FNValue userInfo, std::optional<std::string> webpageURL = std::nullopt)
        : identifier_(std::move(identifier)), userInfo_(std::move(userInfo)), webpageURL_(std::move(webpageURL))
    {
    }

    const std::string& identifier() const { return identifier_; }
    // A dictionary, empty once invalidated.
    const FNValue& userInfo() const { return userInfo_; }
    // The page the activity shows, for a browser to open where the application is not at hand.
    const std::optional<std::string>& webpageURL() const { return webpageURL_; }
    void invalidate();
    bool isValid() const { return valid_; }

private:
    const std::string identifier_;
    FNValue userInfo_;
    std::optional<std::string> webpageURL_;
    bool valid_ = true;
};
