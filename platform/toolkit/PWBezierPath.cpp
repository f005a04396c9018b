/*
 * Makes ready paths of one shape, each by adding a rectangle or an ellipse to a new empty path.
 */
#include "toolkit/PWBezierPath.h"

std::shared_ptr<PWBezierPath> PWBezierPath::bezierPathWithRect(const FNRect& rect)
{
    auto path = bezierPath();
    path->path_.addRect(rect);
    return path;
}

std::shared_ptr<PWBezierPath> PWBezierPath::bezierPathWithOvalInRect(const FNRect& rect)
{
    auto path = bezierPath();
    path->path_.addEllipseInRect(rect);
    return path;
}
