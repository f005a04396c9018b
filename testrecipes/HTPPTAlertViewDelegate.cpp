#include "testrecipes/HTPPTAlertViewDelegate.h"

#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWApplication.h"

void HTPPTAlertViewDelegate::didPresentAlertView(const std::shared_ptr<PWAlertView>& alertView)
{
    auto application = PWApplication::sharedApplication();
    if (application) {
        application->finishedSubTestForTest("presentation", "DisplayAlert");
        application->finishedTest(HTApplicationTestingManager::sharedInstance()->currentTestName().value_or("DisplayAlert"));
    }
    alertView->dismissWithClickedButtonIndexAnimated(0, false);
}
