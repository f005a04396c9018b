#include "testrecipes/HTClientAlertItemTestRecipe.h"

#include "alerts/HTDismissOnlyAlertItem.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

// The tour's position, for every instance in the process (main thread).
std::atomic<int> htClientAlertItemTourCounter{0};
const FNProcessStateReset kHTClientAlertItemTourResetCounter([] { htClientAlertItemTourCounter = 0; });

// The frameworks' alert-item classes by step: messaging (0-4), the maps lock-screen plug-in (5),
// the Wi-Fi picker (6-11). None is linked into the shell; a class the process does not know is
// passed over.
constexpr const char* kHTClientAlertItemTourClassNames[] = {
    "MSGCarrierMessageAlertItem",  "MSGMessageAlertItem",          "MSGEmergencyBroadcastAlertItem",
    "MSGDelayedDownloadAlertItem", "MSGMissingInformationAlertItem", "MLPThermalAlertItem",
    "WPKPairingAlertItem",         "WPKStopAskingAlertItem",         "WPKNetworkErrorAlertItem",
    "WPKEnterpriseNetworkAlert",   "WPKPasswordAlertItem",           "WPKCertificateTrustAlertItem",
};

} // namespace

std::shared_ptr<HTAlertItem> HTClientAlertItemTestRecipe::_nextAlertItemToTest()
{
    const int step = htClientAlertItemTourCounter++ % kNumberOfSteps;
    if (step == 12) {
        htClientAlertItemTourCounter = 0;
        return std::make_shared<HTDismissOnlyAlertItem>("All Done", "Bye bye now.");
    }
    return FNInstantiateClassNamed<HTAlertItem>(kHTClientAlertItemTourClassNames[step]);
}
