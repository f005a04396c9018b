#include "hearthservices/HTSApplicationService.h"

#include "foundation/FNFormat.h"

namespace {

std::optional<std::string> stringAt(const FNValue& dictionary, std::string_view key)
{
    if (auto text = dictionary[key].asString())
        return std::string(*text);
    return std::nullopt;
}

} // namespace

std::shared_ptr<HTSApplicationShortcutIcon> HTSApplicationShortcutIcon::iconWithEncoding(const FNValue& encoding)
{
    const std::string kind = encoding["class"].stringValue();
    if (kind == "HTSApplicationShortcutSystemIcon" && encoding["type"].asInteger())
        return std::make_shared<HTSApplicationShortcutSystemIcon>(*encoding["type"].asInteger());
    if (kind == "HTSApplicationShortcutTemplateIcon" && encoding["templateImageName"].asString())
        return std::make_shared<HTSApplicationShortcutTemplateIcon>(encoding["templateImageName"].stringValue());
    if (kind == "HTSApplicationShortcutCustomImageIcon" && encoding["imageData"].asData())
        return std::make_shared<HTSApplicationShortcutCustomImageIcon>(*encoding["imageData"].asData());
    if (kind == "HTSApplicationShortcutContactIcon") {
        const FNData* image = encoding["imageData"].asData();
        return std::make_shared<HTSApplicationShortcutContactIcon>(encoding["firstName"].stringValue(),
                                                                   encoding["lastName"].stringValue(),
                                                                   image ? std::optional<FNData>(*image) : std::nullopt);
    }
    return nullptr;
}

FNValue HTSApplicationShortcutSystemIcon::encoded() const
{
    return FNValue::dictionary({{"class", iconClassName()}, {"type", FNValue(static_cast<long long>(type_))}});
}

FNValue HTSApplicationShortcutTemplateIcon::encoded() const
{
    return FNValue::dictionary({{"class", iconClassName()}, {"templateImageName", templateImageName_}});
}

FNValue HTSApplicationShortcutCustomImageIcon::encoded() const
{
    return FNValue::dictionary({{"class", iconClassName()}, {"imageData", FNValue(imageData_)}});
}

FNValue HTSApplicationShortcutContactIcon::encoded() const
{
    FNValue encoding = FNValue::dictionary({{"class", iconClassName()}, {"firstName", firstName_}, {"lastName", lastName_}});
    if (imageData_)
        encoding.set("imageData", FNValue(*imageData_));
    return encoding;
}

std::shared_ptr<HTSApplicationShortcutItem> HTSApplicationShortcutItem::copy() const
{
    // Icons are immutable values, so the copy may share them.
    auto item = std::make_shared<HTSApplicationShortcutItem>(type_, localizedTitle_);
    item->localizedSubtitle_ = localizedSubtitle_;
    item->icon_ = icon_;
    item->userInfo_ = userInfo_;
    item->bundleIdentifierToLaunch_ = bundleIdentifierToLaunch_;
    item->activationMode_ = activationMode_;
    return item;
}

FNValue HTSApplicationShortcutItem::encoded() const
{
    FNValue encoding = FNValue::dictionary({{"type", type_}, {"title", localizedTitle_}});
    if (localizedSubtitle_)
        encoding.set("subtitle", *localizedSubtitle_);
    if (icon_)
        encoding.set("icon", icon_->encoded());
    if (!userInfo_.isNull())
        encoding.set("userInfo", userInfo_);
    if (bundleIdentifierToLaunch_)
        encoding.set("bundleIdentifierToLaunch", *bundleIdentifierToLaunch_);
    if (activationMode_ != 0)
        encoding.set("activationMode", activationMode_);
    return encoding;
}

std::shared_ptr<HTSApplicationShortcutItem> HTSApplicationShortcutItem::itemWithEncoding(const FNValue& encoding)
{
    const auto type = stringAt(encoding, "type");
    const auto title = stringAt(encoding, "title");
    if (!type || !title)
        return nullptr;
    auto item = std::make_shared<HTSApplicationShortcutItem>(*type, *title);
    item->setLocalizedSubtitle(stringAt(encoding, "subtitle"));
    if (encoding.contains("icon"))
        item->setIcon(HTSApplicationShortcutIcon::iconWithEncoding(encoding["icon"]));
    item->setUserInfo(encoding["userInfo"]);
    item->setBundleIdentifierToLaunch(stringAt(encoding, "bundleIdentifierToLaunch"));
    if (const auto mode = encoding["activationMode"].asInteger())
        item->setActivationMode(*mode);
    return item;
}

std::vector<std::shared_ptr<HTSApplicationShortcutItem>> HTSApplicationShortcutItem::itemsWithEncodings(const FNValue& encodings)
{
    std::vector<std::shared_ptr<HTSApplicationShortcutItem>> items;
    if (const auto* array = encodings.asArray())
        for (const FNValue& encoding : *array)
            if (auto item = itemWithEncoding(encoding))
                items.push_back(std::move(item));
    return items;
}

FNValue HTSApplicationShortcutItem::encodingsOfItems(const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items)
{
    FNValue encodings = FNValue::array();
    for (const auto& item : items)
        if (item)
            encodings.append(item->encoded());
    return encodings;
}

bool HTSApplicationShortcutItem::isEqual(const FNObject* other) const
{
    auto item = dynamic_cast<const HTSApplicationShortcutItem*>(other);
    return item && item->encoded() == encoded();
}

std::string HTSApplicationShortcutItem::description() const
{
    return FNFormat("<HTSApplicationShortcutItem: %@ \"%@\">", type_, localizedTitle_);
}
