#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWImage;

// A web page placed on the home screen, stored as "<identifier>.webclip" in the web-clips
// directory of the user's library: an "Info.plist" ("Title", "URL", "FullScreen", "IsRemovable")
// ("ClassicMode", the compatibility mode it runs in, 0 for none), its artwork "icon.png" and the
// pictures shown while it starts, "startup.png" upright and "startup-landscape.png" on its side.
// Main thread only.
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
    int classicMode() const { return classicMode_; }
    void setClassicMode(int mode) { classicMode_ = mode; }
    // The picture shown while it starts in the orientation (1, 2 upright; 3, 4 on its side), at the
    // main screen's scale; nothing when it has none for that orientation or it is no picture.
    std::shared_ptr<PWImage> getStartupImage(int orientation) const;
    // The picture its first launch shows: the upright one.
    std::shared_ptr<PWImage> initialLaunchImage() const { return getStartupImage(1); }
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
    int classicMode_ = 0;
};
