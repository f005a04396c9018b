#include "layout/_HTOrientationTransformedContentView.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTLayoutState.h"

std::string _HTOrientationTransformedContentView::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(FNStringFromRect(frame()), "frame");
    builder->appendString(HTInterfaceOrientationName(contentOrientation_), "content");
    return builder->build();
}
