#include "testrecipes/HTTestRecipeTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "osupdate/OUSimulatedManager.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

// The recipe on a device whose update manager wants an installation keybag and has no passcode
// to make it from, so that installing asks only for the terms.
class HTSoftwareUpdateRecipeTest : public HTTestRecipeTestCase {
protected:
    void prepareDevice() override { OUSimulatedManager::sharedInstance()->setKeybagRequired(true); }
    static std::shared_ptr<OUSimulatedManager> manager() { return OUSimulatedManager::sharedInstance(); }
    static std::shared_ptr<HTSoftwareUpdateInstallAlertItem> installAlert()
    {
        auto items = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTSoftwareUpdateInstallAlertItem>();
        return items.empty() ? nullptr : std::static_pointer_cast<HTSoftwareUpdateInstallAlertItem>(items.front());
    }
    // A finger on the sheet's button with that text.
    void pressOnSheet(const std::shared_ptr<HTAlertItem>& item, const char* key)
    {
        ASSERT_TRUE(item && item->alertSheet());
        auto sheet = item->alertSheet();
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            if (sheet->buttonTitleAtIndex(index) == HTAlertItem::localizedString(key)) {
                sheet->dismissWithClickedButtonIndexAnimated(index, false);
                runTransitions();
                return;
            }
        FAIL() << "no button " << key;
    }
};

} // namespace

// Either volume button asks the controller for the install alert: nothing while there is no update,
// the prompt again once the user put a downloaded one off; its install now brings up the
// authentication alert with the update's terms, and agreeing installs.
TEST_F(HTSoftwareUpdateRecipeTest, AsksForTheInstallAlertThatLeadsToTheTerms)
{
    choose("HTSoftwareUpdateAuthenticationAlertRecipe");
    ASSERT_TRUE(activeRecipe());
    volumeUp();
    runTransitions();
    EXPECT_FALSE(installAlert());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);

    manager()->startDownload(std::make_shared<OUDescriptor>("Kestra 2.1", "2.1", "21A100", "These are the terms."),
                             OUDownloadMetadata{false, 0});
    manager()->finishDownload();
    runTransitions();
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "volume up" : "volume down");
        pressOnSheet(installAlert(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_REMIND_ME_LATER");
        ASSERT_FALSE(installAlert());
        up ? volumeUp() : volumeDown();
        runTransitions();
        ASSERT_TRUE(installAlert());
    }
    EXPECT_EQ(manager()->installsStarted(), 0u);
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("software-update-recipe-install-alert", 1.0);

    pressOnSheet(installAlert(), "SOFTWARE_UPDATE_INSTALL_ALERT_ACTION_INSTALL_NOW");
    auto alert = std::dynamic_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->termsText(), "These are the terms.");
    waitFor([&alert] { return alert->isShowingTermsAndConditions(); });
    ASSERT_TRUE(alert->termsAndConditionsController());
    auto agree = HTButtonTitledUnderView(alert->termsAndConditionsController()->view(),
                                         HTAlertItem::localizedString("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE"));
    ASSERT_TRUE(agree);
    const FNRect frame = agree->convertRectToView(agree->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
    runTransitions();
    EXPECT_EQ(manager()->installsStarted(), 1u);
    EXPECT_NE(HTWorkspaceActiveAlert(), alert);
}
