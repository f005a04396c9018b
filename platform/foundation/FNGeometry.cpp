#include "foundation/FNGeometry.h"

#include "foundation/FNFormat.h"

std::string FNStringFromPoint(FNPoint point)
{
    return FNFormat("{%g, %g}", point.x, point.y);
}

std::string FNStringFromSize(FNSize size)
{
    return FNFormat("{%g, %g}", size.width, size.height);
}

std::string FNStringFromRect(const FNRect& rect)
{
    return FNFormat("{%@, %@}", FNStringFromPoint(rect.origin), FNStringFromSize(rect.size));
}
