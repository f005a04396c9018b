#include "gestures/HTSwitcherForcePressSystemGestureRecognizer.h"

#include "foundation/FNClassRegistry.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"
#include "toolkit/PWScreen.h"

namespace {

constexpr const char* kRegionKey = "knollGestureRegionMax";

} // namespace

HTSwitcherForcePressSystemGestureRecognizer::HTSwitcherForcePressSystemGestureRecognizer()
    : HTScreenEdgePanGestureRecognizer(kTypeForcePress)
{
    setHysteresis(0);
    setShouldUsePomaceFlags(false);
    setEdges(PWApplication::userInterfaceLayoutDirection() == 1 ? PWRectEdgeRight : PWRectEdgeLeft);
    if (auto root = HTPrototypeController::sharedInstance()->rootSettings())
        settings_ = root->appSwitcherSettings();
    _updateEdgeRegionSize();
    auto classifier = FNInstantiateClassNamed<PWPreviewInteractionForceLevelClassifier>("PWPreviewInteractionForceLevelClassifier");
    if (classifier)
        classifier->setRespectsSystemGestureTouchFiltering(false);
    _setForceLevelClassifier(std::move(classifier));
    observer_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    if (settings_)
        settings_->addKeyObserver(observer_);
}

HTSwitcherForcePressSystemGestureRecognizer::~HTSwitcherForcePressSystemGestureRecognizer()
{
    std::static_pointer_cast<_PWSettingsKeyObserverForwarder>(observer_)->detach();
    if (settings_)
        settings_->removeKeyObserver(observer_);
}

void HTSwitcherForcePressSystemGestureRecognizer::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == kRegionKey)
        _updateEdgeRegionSize();
}

void HTSwitcherForcePressSystemGestureRecognizer::_updateEdgeRegionSize()
{
    const double width = PWScreen::mainScreen()->_referenceBounds().size.width;
    _setEdgeRegionSize(width * (settings_ ? settings_->knollGestureRegionMax() : 0));
}
