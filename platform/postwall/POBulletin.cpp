#include "postwall/POBulletin.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string POBulletin::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bulletinID_, "bulletinID");
    builder->appendString(sectionID_, "sectionID");
    builder->appendString(title_, "title");
    return builder->build();
}

std::function<void(bool)> POBulletin::actionBlockForActionWithOriginContext(const std::shared_ptr<POAction>& action,
                                                                           int /*origin*/,
                                                                           const std::shared_ptr<FNObject>& context) const
{
    if (!action || !action->block())
        return nullptr;
    return [block = action->block(), context](bool) { block(context); };
}
