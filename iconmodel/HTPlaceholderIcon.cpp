/*
 * Makes icons that hold a place by node identifier and have no image. The grabbed-icon and empty
 * placeholders are single shared objects built at first use and recognised by address, while the
 * others are built per icon with an identifier derived from that icon's. Setting the grabbed icon
 * changes only what the shared grabbed placeholder refers to, not its identifier.
 */
#include "iconmodel/HTPlaceholderIcon.h"

#include "foundation/FNAssert.h"

HTPlaceholderIcon::HTPlaceholderIcon(HTIconNodeIdentifier identifier, std::shared_ptr<HTIcon> icon)
    : nodeIdentifier_(std::move(identifier)), icon_(std::move(icon))
{
}

std::shared_ptr<HTPlaceholderIcon> HTPlaceholderIcon::_initWithNodeIdentifierIcon(HTIconNodeIdentifier identifier,
                                                                                  std::shared_ptr<HTIcon> icon)
{
    return std::make_shared<HTPlaceholderIcon>(std::move(identifier), std::move(icon));
}

std::string HTPlaceholderIcon::placeholderNodeIdentifierForIcon(const std::shared_ptr<HTIcon>& icon)
{
    // A null icon is treated like one without an identifier, so both raise here.
    const HTIconNodeIdentifier identifier = icon ? icon->nodeIdentifier() : HTIconNodeIdentifier();
    if (identifier.isNone())
        FNRaiseInternalInconsistency("the icon must have a nodeIdentifier");
    return "Placeholder: " + HTIconNodeIdentifierDescription(identifier);
}

std::shared_ptr<HTPlaceholderIcon> HTPlaceholderIcon::placeholderForIcon(const std::shared_ptr<HTIcon>& icon)
{
    const std::string identifier = placeholderNodeIdentifierForIcon(icon);
    if (identifier.empty())
        FNRaiseInternalInconsistency("the icon must have a valid representation");
    return _initWithNodeIdentifierIcon(identifier, icon);
}

const std::shared_ptr<HTPlaceholderIcon>& HTPlaceholderIcon::grabbedIconPlaceholder()
{
    // Built once, at the first call, and kept for the life of the program. The address must stay
    // the same, because isGrabbedIconPlaceholder compares it.
    static const std::shared_ptr<HTPlaceholderIcon> placeholder =
        _initWithNodeIdentifierIcon(std::string("Placeholder: Grabbed"), nullptr);
    return placeholder;
}

void HTPlaceholderIcon::setGrabbedIcon(std::shared_ptr<HTIcon> icon)
{
    // The shared placeholder owns the icon until the next call; passing null lets go of it.
    grabbedIconPlaceholder()->icon_ = std::move(icon);
}

const std::shared_ptr<HTPlaceholderIcon>& HTPlaceholderIcon::emptyPlaceholder()
{
    static const std::shared_ptr<HTPlaceholderIcon> placeholder =
        _initWithNodeIdentifierIcon(std::string("Placeholder: Empty"), nullptr);
    return placeholder;
}

bool HTPlaceholderIcon::isGrabbedIconPlaceholder() const
{
    return this == grabbedIconPlaceholder().get();
}

bool HTPlaceholderIcon::isEmptyPlaceholder() const
{
    return this == emptyPlaceholder().get();
}

std::shared_ptr<PWImage> HTPlaceholderIcon::generateIconImage(int format)
{
    (void)format;
    return nullptr;
}

bool HTPlaceholderIcon::shouldCacheImageForFormat(int format) const
{
    (void)format;
    return false;
}

std::string HTPlaceholderIcon::automationID() const
{
    // The empty placeholder keeps the ordinary ID; the grabbed one and the per-icon ones share the
    // fixed one below.
    if (isEmptyPlaceholder())
        return HTIcon::automationID();
    return "BTN DestinationHole";
}
