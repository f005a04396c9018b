#include "homescreen/HTFolderContext.h"

#include "foundation/FNFormat.h"

std::string HTFolderContext::description() const
{
    return FNFormat("<%@: %p; pageIndex: %lu>", className(), static_cast<const void*>(this),
                    static_cast<unsigned long>(currentPageIndex_));
}
