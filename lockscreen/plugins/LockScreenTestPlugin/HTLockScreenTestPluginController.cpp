// The code of the tunable test plug-in's bundle ("LockScreenTestPlugin"): a lock-screen plug-in
// that only says it is there, so the plug-in path can be tried on a device from its settings.
#include "core/HTPluginManager.h"
#include "foundation/FNGeometry.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <memory>
#include <utility>

namespace {

class HTLockScreenTestPluginController : public HTAwayViewPluginController {
public:
    void loadView() override
    {
        auto view = std::make_shared<PWView>(FNRect{});
        label_ = std::make_shared<PWLabel>(FNRect{});
        label_->setText(std::string("Lock Screen Test Plugin"));
        label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        label_->sizeToFit();
        view->addSubview(label_);
        setView(view);
    }

    void viewDidLayoutSubviews() override
    {
        HTAwayViewPluginController::viewDidLayoutSubviews();
        const FNRect bounds = view()->bounds();
        const FNSize size = label_->frame().size;
        label_->setFrame({{bounds.origin.x + (bounds.size.width - size.width) / 2, bounds.origin.y + bounds.size.height / 3}, size});
    }

private:
    std::shared_ptr<PWLabel> label_;
};

} // namespace

extern "C" {

const unsigned HTPluginInterfaceVersion = kHTPluginInterfaceVersion;

void HTPluginCopyPrincipalClasses(HTPluginClassList* classes)
{
    classes->push_back(HTPluginRootViewControllerClass<HTLockScreenTestPluginController>("HTLockScreenTestPluginController"));
}

} // extern "C"
