#include "notificationcenter/HTTodayViewController.h"

#include "toolkit/PWView.h"

FNAffineTransform HTTodayViewController::contentTransform() const
{
    const auto& content = contentProvidingView();
    return content ? content->transform() : FNAffineTransform{0, 0, 0, 0, 0, 0};
}

void HTTodayViewController::setContentTransform(const FNAffineTransform& transform)
{
    if (const auto& content = contentProvidingView())
        content->setTransform(transform);
}
