#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>

class GXImage;

// A pass card offered on the lock screen (a boarding pass near its gate, say): its texts, icon
// bytes and thumbnail, the lock-screen plug-in bundle that shows it, what that bundle needs to find
// it, and whether opening it needs the passcode. Two card items are equal when they name the same card.
class HTSCardItem : public FNObject {
public:
    explicit HTSCardItem(std::string identifier = {}) : identifier_(std::move(identifier)) {}

    const std::string& identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& body() const { return body_; }
    void setBody(std::string body) { body_ = std::move(body); }
    const FNData& iconData() const { return iconData_; }
    void setIconData(FNData data) { iconData_ = std::move(data); }
    const std::shared_ptr<GXImage>& thumbnail() const { return thumbnail_; }
    void setThumbnail(std::shared_ptr<GXImage> thumbnail) { thumbnail_ = std::move(thumbnail); }
    const std::string& bundleName() const { return bundleName_; }
    void setBundleName(std::string name) { bundleName_ = std::move(name); }
    const FNValue& userInfo() const { return userInfo_; }
    void setUserInfo(FNValue info) { userInfo_ = std::move(info); }
    bool requiresPasscode() const { return requiresPasscode_; }
    void setRequiresPasscode(bool required) { requiresPasscode_ = required; }

    std::shared_ptr<HTSCardItem> copy() const
    {
        auto made = std::make_shared<HTSCardItem>(identifier_);
        made->title_ = title_;
        made->body_ = body_;
        made->iconData_ = iconData_;
        made->thumbnail_ = thumbnail_;
        made->bundleName_ = bundleName_;
        made->userInfo_ = userInfo_;
        made->requiresPasscode_ = requiresPasscode_;
        return made;
    }
    bool isEqual(const FNObject* other) const override
    {
        const auto* card = dynamic_cast<const HTSCardItem*>(other);
        return card && card->identifier_ == identifier_;
    }

private:
    const std::string identifier_;
    std::string title_;
    std::string body_;
    FNData iconData_;
    std::shared_ptr<GXImage> thumbnail_;
    std::string bundleName_;
    FNValue userInfo_;
    bool requiresPasscode_ = true;
};
