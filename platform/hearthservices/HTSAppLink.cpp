#include "hearthservices/HTSAppLink.h"

#include "foundation/FNValue.h"

std::shared_ptr<HTSAppLink> HTSAppLink::appLinkFromValue(const FNValue& value)
{
    if (auto link = value.asObjectOf<HTSAppLink>())
        return link;
    if (!value.isDictionary())
        return nullptr;
    const auto url = value["URL"].asString();
    const auto strategy = value["openStrategy"].asInteger();
    return std::make_shared<HTSAppLink>(url && !url->empty() ? std::optional<std::string>(std::string(*url)) : std::nullopt,
                                        strategy ? long(*strategy) : 0);
}

std::string HTSAppLink::description() const
{
    return "<HTSAppLink URL=" + url_.value_or("none") + " openStrategy=" + std::to_string(openStrategy_) + ">";
}
