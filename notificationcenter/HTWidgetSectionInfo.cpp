/*
 * Builds the row, cell and header that present one widget in the notification table. The row's
 * datum supplies the identifier, and from that the row makes its view controller on first use; the
 * same call also sets the row's icons, which the section header later reads. When a cell is
 * populated it takes the row and hosts the view controller's view in its content view. Names and
 * heights are likewise worked out on demand and kept on the row, so the order of first calls
 * matters. Cells refer weakly to both row and view.
 */
#include "notificationcenter/HTWidgetSectionInfo.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationCenterWidgetController.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "notificationui/NZWidgetDatum.h"
#include "foundation/FNBundle.h"
#include "foundation/FNExtension.h"
#include "postwall/POSectionIcon.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWView.h"

namespace {

// A system widget's own icon: the one icon file its extension names, in the extension's bundle;
// none otherwise, and the row goes by its application's icon alone.
std::shared_ptr<POSectionIcon> htWidgetOwnSectionIcon(const std::string& identifier, const std::shared_ptr<FNExtension>& extension)
{
    if (!identifier.starts_with("com.varnel.") || !extension)
        return nullptr;
    const FNValue& info = extension->infoDictionary();
    const FNValue* files = &info["FCBundleIconFiles"];
    // The right-to-left list replaces the general one only if it is an array; otherwise the
    // general list stays in use.
    if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft() && info["FCBundleIconFilesRightToLeft"].isArray())
        files = &info["FCBundleIconFilesRightToLeft"];
    // Exactly one file name is accepted: an empty list or one of two names yields no own icon.
    if (!files->isArray() || files->count() != 1 || !(*files)[0].isString())
        return nullptr;
    auto bundle = HTWidgetExtensionBundleForPlugIn(extension);
    if (!bundle)
        return nullptr;
    auto variant = POSectionIconVariant::variantWithFormatImageNameInBundle(0, (*files)[0].stringValue(), bundle->bundlePath());
    variant->setPrecomposed(false);
    auto icon = std::make_shared<POSectionIcon>();
    icon->addVariant(variant);
    return icon;
}

} // namespace

std::shared_ptr<NZWidgetDatum> HTWidgetRowInfo::representedWidgetDatum() const
{
    return std::dynamic_pointer_cast<NZWidgetDatum>(representedObject());
}

const std::shared_ptr<HTWidgetViewController>& HTWidgetRowInfo::widget()
{
    if (!widget_)
        widget_ = HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath(identifier(), std::nullopt);
    // The row goes by its own icon where it has one, else its application's; made once.
    if (widget_ && !icon() && !widget_->appBundleID().empty()) {
        auto datum = representedWidgetDatum();
        const auto own = htWidgetOwnSectionIcon(identifier(), datum ? datum->representedExtension() : nullptr);
        setIcon(HTIconImageForSectionIcon(widget_->appBundleID(), own, false, 5));
        setSettingsIcon(HTIconImageForSectionIcon(widget_->appBundleID(), own, false, 0));
    }
    return widget_;
}

double HTWidgetRowInfo::preferredViewHeight()
{
    if (!preferredViewHeightValid_)
        setPreferredViewHeight(widget() ? widget()->preferredContentSize().height : 0);
    return preferredViewHeight_;
}

double HTWidgetRowInfo::heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*,
                                                                                                             int, int)
{
    // The request has to come before preferredViewHeight(), which marks the height valid even when
    // it only falls back to the content size. With the order reversed, the test would fail and the
    // widget would not be asked from here.
    if (!preferredViewHeightValid_ && widget())
        widget()->requestPreferredViewHeightWithHandler(nullptr);
    return preferredViewHeight();
}

std::string HTWidgetRowInfo::widgetDisplayName()
{
    if (!displayName()) {
        auto datum = representedWidgetDatum();
        const std::string name = HTWidgetDisplayName(datum ? datum->representedExtension() : nullptr,
                                                     HTNotificationCenterWidgetController::containingBundleIdentifierForWidgetWithBundleIdentifer(identifier()));
        // Only a name that was found is stored. The identifier returned below as a fallback is
        // not, so the next call looks the name up again.
        if (!name.empty())
            setDisplayName(name);
    }
    return displayName().value_or(identifier());
}

std::optional<std::string> HTWidgetRowInfo::settingsDisplayName() const
{
    // Made on first use, so a const reader makes it too.
    return const_cast<HTWidgetRowInfo*>(this)->widgetDisplayName();
}

std::optional<std::string> HTWidgetSectionInfo::settingsDisplayName() const
{
    return widgetRowInfo_ ? widgetRowInfo_->settingsDisplayName() : HTNotificationCenterSectionInfo::settingsDisplayName();
}

void HTWidgetSectionInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    auto header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(view);
    if (!header)
        return;
    header->setHidden(false);
    header->setHasClearButton(false);
    header->iconImageView()->setImage(widgetRowInfo_ ? widgetRowInfo_->icon() : nullptr);
    // A header may have shown another section before, so a missing row clears the icon and title
    // instead of leaving them.
    header->titleLabel()->setText(widgetRowInfo_ ? std::optional<std::string>(widgetRowInfo_->widgetDisplayName()) : std::nullopt);
}

std::string HTWidgetRowInfo::identifier() const
{
    auto datum = representedWidgetDatum();
    return datum ? datum->datumIdentifier() : std::string();
}

HTInterfaceItemInfo::ViewFactory HTWidgetRowInfo::reusableViewClass() const
{
    return [](const std::string& identifier) { return std::make_shared<HTWidgetCell>(identifier); };
}

void HTWidgetRowInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    // shared_from_this() needs the row to be owned by a shared_ptr already.
    if (auto cell = std::dynamic_pointer_cast<HTWidgetCell>(view))
        cell->setRepresentedWidgetRowInfo(std::static_pointer_cast<HTWidgetRowInfo>(shared_from_this()));
}

void HTWidgetCell::setRepresentedWidgetRowInfo(const std::shared_ptr<HTWidgetRowInfo>& row)
{
    representedWidgetRowInfo_ = row;
    auto widgetView = row ? row->widget()->view() : nullptr;
    auto shown = widgetView_.lock();
    // Adding a view to another parent moves it there. If cell B has since taken the view that cell
    // A showed, its superview is B's content view, and A must not remove it when A is reused.
    if (shown && shown != widgetView && shown->superview() == contentView())
        shown->removeFromSuperview();
    widgetView_ = widgetView;
    if (widgetView && widgetView->superview() != contentView())
        contentView()->addSubview(widgetView);
    // The view gets its frame in layoutSubviews(), so a newly added one needs a layout pass to
    // fill the cell.
    setNeedsLayout();
}

void HTWidgetCell::prepareForReuse()
{
    PWTableViewCell::prepareForReuse();
    // A null row takes the reset path: the row is forgotten and the view removed if this cell
    // still holds it.
    setRepresentedWidgetRowInfo(nullptr);
}

void HTWidgetCell::layoutSubviews()
{
    PWTableViewCell::layoutSubviews();
    // The parent is checked here too, so a view that has moved to another cell is not resized to
    // this one's bounds.
    if (auto widgetView = widgetView_.lock(); widgetView && widgetView->superview() == contentView())
        widgetView->setFrame(contentView()->bounds());
}
