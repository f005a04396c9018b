#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWImage;

// A web page placed on the home screen, stored as "<identifier>.webclip" in the web-clips
// directory of the user's library: an "Info.plist" ("Title", "URL", "FullScreen", "IsRemovable")
// and its artwork "icon.png". Main thread only.
class PWWebClip : public FNObject {
public:
    PWWebClip(std::string identifier, std::string title, std::string url, bool fullScreen, bool removalDisallowed);

    // The directory of the stored clips.
    static std::string webClipsDirectory();
    // Every stored clip, by identifier; unreadable ones are logged and left out.
    static std::vector<std::shared_ptr<PWWebClip>> webClips();
    static std::shared_ptr<PWWebClip> webClipWithIdentifier(const std::string& identifier);

    const std::string& identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    const std::string& pageURL() const { return url_; }
    bool fullScreen() const { return fullScreen_; }
    bool removalDisallowed() const { return removalDisallowed_; }
    // The clip's icon in the application-icon format at the scale; nothing without artwork.
    std::shared_ptr<PWImage> iconImageForFormatScale(int format, double scale) const;
    // Removes the stored clip; whether it is gone.
    bool removeFromDisk() const;

    std::string description() const override;

private:
    std::string bundlePath() const;

    const std::string identifier_;
    const std::string title_;
    const std::string url_;
    const bool fullScreen_;
    const bool removalDisallowed_;
};
