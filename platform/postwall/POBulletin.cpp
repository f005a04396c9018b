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
