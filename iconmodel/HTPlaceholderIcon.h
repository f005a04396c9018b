#pragma once

#include "iconmodel/HTIcon.h"

#include <memory>
#include <string>

// An icon without artwork that keeps a place in a page: the shared empty placeholder marks a hole,
// the shared grabbed-icon placeholder keeps the place of the icon being dragged, and a per-icon
// placeholder keeps an icon's place while it travels into or out of a folder. Main thread only.
class HTPlaceholderIcon : public HTIcon {
public:
    HTPlaceholderIcon(HTIconNodeIdentifier identifier, std::shared_ptr<HTIcon> icon);
    static std::shared_ptr<HTPlaceholderIcon> _initWithNodeIdentifierIcon(HTIconNodeIdentifier identifier,
                                                                          std::shared_ptr<HTIcon> icon);

    // "Placeholder: " and the icon's node identifier as text.
    static std::string placeholderNodeIdentifierForIcon(const std::shared_ptr<HTIcon>& icon);
    static std::shared_ptr<HTPlaceholderIcon> placeholderForIcon(const std::shared_ptr<HTIcon>& icon);
    static const std::shared_ptr<HTPlaceholderIcon>& grabbedIconPlaceholder();
    static void setGrabbedIcon(std::shared_ptr<HTIcon> icon);
    static const std::shared_ptr<HTPlaceholderIcon>& emptyPlaceholder();

    HTIconNodeIdentifier nodeIdentifier() const override { return nodeIdentifier_; }
    const std::shared_ptr<HTIcon>& referencedIcon() const { return icon_; }

    bool isPlaceholder() const override { return true; }
    bool isGrabbedIconPlaceholder() const override;
    bool isEmptyPlaceholder() const override;
    std::shared_ptr<PWImage> generateIconImage(int format) override;
    bool shouldCacheImageForFormat(int format) const override;
    std::string automationID() const override;

private:
    const HTIconNodeIdentifier nodeIdentifier_;
    std::shared_ptr<HTIcon> icon_;
};
