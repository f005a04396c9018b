#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <string>

class CQMonogrammer;
class FNNotificationObservation;
class HTApplication;
class HTSApplicationShortcutItem;
class PWImage;
class PWImageView;
class PWLabel;

// The name of a system icon type's image among the shell's images; empty past the last type.
std::string HTSApplicationShortcutSystemIconImageName(long type);
// That image: the type's symbol, drawn in black for tinting; nothing past the last type.
std::shared_ptr<PWImage> HTSApplicationShortcutSystemIconImage(long type);

// One row of the shortcut menu: the item's icon on the side nearer the pressed icon, its title and
// subtitle, a light highlight under the finger; the text follows the preferred text size. Main thread.
class HTApplicationShortcutMenuItemView : public PWView {
public:
    // Option bit 0: no item of the menu has an icon.
    static constexpr unsigned kOptionNoItemHasIcon = 1;
    // Makes the menu's one monogrammer on the first contact row that needs it.
    using MonogrammerProvider = std::function<std::shared_ptr<CQMonogrammer>()>;

    HTApplicationShortcutMenuItemView(std::shared_ptr<HTSApplicationShortcutItem> shortcutItem, long menuPosition,
                                      long orientation, const std::shared_ptr<HTApplication>& application, unsigned options);
    ~HTApplicationShortcutMenuItemView() override;
    // A row with its views built (they need the row owned).
    static std::shared_ptr<HTApplicationShortcutMenuItemView> make(std::shared_ptr<HTSApplicationShortcutItem> shortcutItem,
                                                                   long menuPosition, long orientation,
                                                                   const std::shared_ptr<HTApplication>& application,
                                                                   unsigned options,
                                                                   const MonogrammerProvider& monogrammerProvider = {});

    // The image of the item's icon and the largest height it may be shown at (-1: no limit).
    struct ResolvedImage {
        std::shared_ptr<PWImage> image;
        bool tinted = false;
        double maxHeight = -1;
    };
    // A contact icon gives an image only with a monogrammer provider.
    static ResolvedImage _imageForShortcutItemApplication(const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                          const std::shared_ptr<HTApplication>& application,
                                                          const MonogrammerProvider& monogrammerProvider = {});

    const std::shared_ptr<HTSApplicationShortcutItem>& shortcutItem() const { return shortcutItem_; }
    long menuPosition() const { return menuPosition_; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    double iconMaxHeight() const { return iconMaxHeight_; }
    void setIconMaxHeight(double height);
    const std::shared_ptr<PWView>& iconContainer() const { return iconContainer_; }
    const std::shared_ptr<PWImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<PWView>& textContainer() const { return textContainer_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& subtitleLabel() const { return subtitleLabel_; }

    double _titleFontSize() const;
    double _subtitleFontSize() const { return _titleFontSize() - 4; }

    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void _setupViewsWithIconTitleSubtitle(const std::shared_ptr<PWImage>& icon, bool tinted, const std::string& title,
                                          const std::string& subtitle);
    void _updateLabelFonts();
    bool _isLandscape() const { return orientation_ == 3 || orientation_ == 4; }

    std::shared_ptr<HTSApplicationShortcutItem> shortcutItem_;
    const long menuPosition_;
    const long orientation_;
    const unsigned options_;
    double iconMaxHeight_ = -1;
    std::shared_ptr<PWView> iconContainer_;
    std::shared_ptr<PWImageView> iconView_;
    std::shared_ptr<PWView> textContainer_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    bool highlighted_ = false;
    std::shared_ptr<FNNotificationObservation> sizeCategoryObservation_;
};
