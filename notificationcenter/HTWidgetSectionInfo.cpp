#include "notificationcenter/HTWidgetSectionInfo.h"

#include "notificationcenter/HTWidgetViewController.h"
#include "notificationui/NZWidgetDatum.h"
#include "toolkit/PWView.h"

std::shared_ptr<NZWidgetDatum> HTWidgetRowInfo::representedWidgetDatum() const
{
    return std::dynamic_pointer_cast<NZWidgetDatum>(representedObject());
}

const std::shared_ptr<HTWidgetViewController>& HTWidgetRowInfo::widget()
{
    if (!widget_)
        widget_ = HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath(identifier(), std::nullopt);
    return widget_;
}

std::string HTWidgetRowInfo::identifier() const
{
    auto datum = representedWidgetDatum();
    return datum ? datum->datumIdentifier() : std::string();
}

HTInterfaceItemInfo::ViewFactory HTWidgetRowInfo::reusableViewClass() const
{
    return [](const std::string&) { return std::make_shared<PWView>(); };
}

void HTWidgetRowInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    auto widgetView = widget()->view();
    if (widgetView->superview() != view) {
        for (const auto& subview : std::vector<std::shared_ptr<PWView>>(view->subviews()))
            subview->removeFromSuperview();
        view->addSubview(widgetView);
    }
    widgetView->setFrame(view->bounds());
}
