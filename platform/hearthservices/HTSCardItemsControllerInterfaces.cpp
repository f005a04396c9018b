#include "hearthservices/HTSCardItemsControllerInterfaces.h"

#include "foundation/FNValue.h"
#include "hearthservices/HTSCardItem.h"
#include "ports/FNIPCInterface.h"

namespace {

constexpr std::size_t kCardItemsMaximumIdentifierLength = 256;

std::optional<std::string> cardItemsBoundedText(const FNValue& value, std::size_t limit)
{
    const auto text = value.asString();
    if (!text || text->size() > limit)
        return std::nullopt;
    return std::string(*text);
}

// An identifier argument: a text, or null for none; false when it is neither.
bool cardItemsIdentifierArgument(const FNValue& value, std::optional<std::string>& identifier)
{
    if (value.isNull())
        return true;
    identifier = cardItemsBoundedText(value, kCardItemsMaximumIdentifierLength);
    return identifier.has_value();
}

std::optional<HTCardItemsControllerRemoteInterface::CardItems> cardItemsArgument(const FNValue& value)
{
    if (!value.isArray() || value.count() > kHTSCardItemsMaximumPerMessage)
        return std::nullopt;
    HTCardItemsControllerRemoteInterface::CardItems items;
    for (const FNValue& each : *value.asArray()) {
        auto item = HTSCardItemWithPropertyList(each);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(item));
    }
    return items;
}

using CardItemsCall = void (HTCardItemsControllerRemoteInterface::*)(const HTCardItemsControllerRemoteInterface::CardItems&,
                                                                     const std::optional<std::string>&);

void cardItemsAddItemsMessage(FNIPCInterface& interface, const std::string& name, CardItemsCall call)
{
    interface.addMessage(name, false, [call](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
        auto server = dynamic_cast<HTCardItemsControllerRemoteInterface*>(&exported);
        std::optional<std::string> identifier;
        if (!server || arguments.size() != 2 || !cardItemsIdentifierArgument(arguments[1], identifier))
            return false;
        auto items = cardItemsArgument(arguments[0]);
        if (!items)
            return false;
        (server->*call)(*items, identifier);
        return true;
    });
}

} // namespace

FNValue HTSCardItemPropertyList(const HTSCardItem& item)
{
    return FNValue::dictionary({{"identifier", item.identifier()},
                                {"title", item.title()},
                                {"body", item.body()},
                                {"iconData", item.iconData()},
                                {"bundleName", item.bundleName()},
                                {"userInfo", item.userInfo().isDictionary() ? item.userInfo() : FNValue::dictionary()},
                                {"requiresPasscode", item.requiresPasscode()}});
}

std::shared_ptr<HTSCardItem> HTSCardItemWithPropertyList(const FNValue& value)
{
    if (!value.isDictionary())
        return nullptr;
    const auto identifier = cardItemsBoundedText(value["identifier"], kCardItemsMaximumIdentifierLength);
    const auto title = cardItemsBoundedText(value["title"], kHTSCardItemMaximumTextLength);
    const auto body = cardItemsBoundedText(value["body"], kHTSCardItemMaximumTextLength);
    const auto bundleName = cardItemsBoundedText(value["bundleName"], kCardItemsMaximumIdentifierLength);
    const FNData* icon = value["iconData"].asData();
    const FNValue& userInfo = value["userInfo"];
    const auto requiresPasscode = value["requiresPasscode"].asBoolean();
    if (!identifier || identifier->empty() || !title || !body || !bundleName || !icon || icon->size() > kHTSCardItemMaximumIconBytes ||
        !userInfo.isDictionary() || !requiresPasscode)
        return nullptr;
    auto item = std::make_shared<HTSCardItem>(*identifier);
    item->setTitle(*title);
    item->setBody(*body);
    item->setIconData(*icon);
    item->setBundleName(*bundleName);
    item->setUserInfo(userInfo);
    item->setRequiresPasscode(*requiresPasscode);
    return item;
}

std::shared_ptr<FNIPCInterface> HTCardItemsControllerServerInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("HTCardItemsControllerServerInterface");
    cardItemsAddItemsMessage(*interface, "cardItemsDidChange:forControllerWithIdentifier:",
                             &HTCardItemsControllerRemoteInterface::cardItemsDidChangeForControllerWithIdentifier);
    cardItemsAddItemsMessage(*interface, "addCardItems:forControllerWithIdentifier:",
                             &HTCardItemsControllerRemoteInterface::addCardItemsForControllerWithIdentifier);
    cardItemsAddItemsMessage(*interface, "removeCardItems:forControllerWithIdentifier:",
                             &HTCardItemsControllerRemoteInterface::removeCardItemsForControllerWithIdentifier);
    cardItemsAddItemsMessage(*interface, "setCardItems:forControllerWithIdentifier:",
                             &HTCardItemsControllerRemoteInterface::setCardItemsForControllerWithIdentifier);
    interface->addMessage("clearCardItemsForControllerWithIdentifier:", false,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
                              auto server = dynamic_cast<HTCardItemsControllerRemoteInterface*>(&exported);
                              std::optional<std::string> identifier;
                              if (!server || arguments.size() != 1 || !cardItemsIdentifierArgument(arguments[0], identifier))
                                  return false;
                              server->clearCardItemsForControllerWithIdentifier(identifier);
                              return true;
                          });
    interface->addMessage("getCardItemsForControllerWithIdentifier:withHandler:", true,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply& reply) {
                              auto server = dynamic_cast<HTCardItemsControllerRemoteInterface*>(&exported);
                              std::optional<std::string> identifier;
                              if (!server || arguments.size() != 1 || !cardItemsIdentifierArgument(arguments[0], identifier))
                                  return false;
                              server->getCardItemsForControllerWithIdentifierWithHandler(
                                  identifier, [reply](const std::optional<HTCardItemsControllerRemoteInterface::CardItems>& items, const FNValue&) {
                                      // {"items": [...]}; no key when there are none (property lists hold no null).
                                      FNValue answer = FNValue::dictionary();
                                      if (items) {
                                          FNValue list = FNValue::array();
                                          for (const auto& item : *items)
                                              list.append(HTSCardItemPropertyList(*item));
                                          answer.set("items", std::move(list));
                                      }
                                      reply(answer);
                                  });
                              return true;
                          });
    return interface;
}

std::shared_ptr<FNIPCInterface> HTCardItemsControllerClientInterface()
{
    return std::make_shared<FNIPCInterface>("HTCardItemsControllerClientInterface");
}
