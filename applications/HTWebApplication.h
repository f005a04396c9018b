#pragma once

#include "applications/HTApplication.h"

#include <memory>
#include <optional>
#include <string>

class HTBookmarkIcon;

// A host of full-screen web clips: an application of the registry that runs the web clip whose
// icon it currently serves.
class HTWebApplication : public HTApplication {
public:
    using HTApplication::HTApplication;

    // Bundle identifiers of web-application hosts begin with this.
    static constexpr const char* kWebApplicationIdentifierPrefix = "com.varnel.webapp";
    // The web clip identifier after "com.varnel.webapp-"; nothing for any other identifier.
    static std::optional<std::string> _webClipIdentifierFromWebAppIdentifier(const std::string& identifier);
    // "com.varnel.webapp-" and the web clip identifier.
    static std::string _webAppIdentifierFromWebClipIdentifier(const std::string& webClipIdentifier);

    const std::shared_ptr<HTBookmarkIcon>& bookmarkIcon() const { return bookmarkIcon_; }
    void setBookmarkIcon(std::shared_ptr<HTBookmarkIcon> icon) { bookmarkIcon_ = std::move(icon); }

private:
    std::shared_ptr<HTBookmarkIcon> bookmarkIcon_;
};
