#include "hearthui/HTAlertItemSheetController.h"

#include "hearthui/HTAlertItem.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

#include <vector>

namespace {

// Centres the item's current sheet at every layout, so it follows the presenter's size.
class AlertItemSheetContainerView : public PWView {
public:
    explicit AlertItemSheetContainerView(std::weak_ptr<HTAlertItem> item) : item_(std::move(item))
    {
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.4));
    }

    void layoutSubviews() override
    {
        PWView::layoutSubviews();
        auto item = item_.lock();
        auto sheet = item ? item->alertSheet() : nullptr;
        // An earlier sheet of the item gives its place to the current one.
        for (const auto& subview : std::vector<std::shared_ptr<PWView>>(subviews()))
            if (subview != sheet)
                subview->removeFromSuperview();
        if (sheet && !sheet->isPoppedUp())
            sheet->showInContainerView(std::static_pointer_cast<PWView>(shared_from_this()));
    }

private:
    std::weak_ptr<HTAlertItem> item_;
};

} // namespace

HTAlertItemSheetController::HTAlertItemSheetController(const std::shared_ptr<HTAlertItem>& item) : item_(item)
{
    setModalPresentationStyle(PWModalPresentationOverCurrentContext);
}

void HTAlertItemSheetController::loadView() { setView(std::make_shared<AlertItemSheetContainerView>(item_)); }
