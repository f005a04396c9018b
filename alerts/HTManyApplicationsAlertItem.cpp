#include "alerts/HTManyApplicationsAlertItem.h"

#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "workspace/HTWorkspaceActivation.h"
#include "skyvault/CDExternalDocuments.h"

#include <algorithm>

HTManyApplicationsAlertItem::HTManyApplicationsAlertItem(std::string url,
                                                         std::vector<std::shared_ptr<HTApplication>> applications,
                                                         Completion completion)
    : url_(std::move(url)), applications_(std::move(applications)), completion_(std::move(completion))
{
    FN_PARAMETER_ASSERT_TEXT(!url_.empty(), "url");
    FN_PARAMETER_ASSERT_TEXT(!applications_.empty(), "applications");
}

void HTManyApplicationsAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("MANY_APPLICATIONS_TITLE"));
    sheet->setMessage(localizedString("MANY_APPLICATIONS_MESSAGE"));
    const std::size_t offered = std::min(applications_.size(), kMaximumApplications);
    for (std::size_t index = 0; index < offered; ++index)
        sheet->addButtonWithTitle(applications_[index]->displayName());
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("MANY_APPLICATIONS_CANCEL")));
}

bool HTManyApplicationsAlertItem::openWithApplication(const std::shared_ptr<HTApplication>& application) const
{
    if (auto error = CDAddExternalDocumentToBundle(url_, application->bundleIdentifier())) {
        FNLog("Unable to add external document (error: %@).", *error);
        return false;
    }
    auto hearth = Hearth::sharedApplicationIfExists();
    auto target = HTWorkspaceApplicationForIdentifier(application->bundleIdentifier());
    if (!hearth || !target)
        return false;
    // The application gets the document as the URL it is opened with.
    hearth->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        url_, target, std::nullopt, true, true, true, nullptr, nullptr);
    return true;
}

void HTManyApplicationsAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    bool opened = false;
    if (index != sheet->cancelButtonIndex() && index >= 0 && std::size_t(index) < applications_.size())
        opened = openWithApplication(applications_[std::size_t(index)]);
    buttonDismissed();
    // A document that did not reach the application is not reported as handed over.
    if (completion_)
        completion_(opened);
}
