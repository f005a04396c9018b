/*
 * Turns a document's URL into a catalogue search and offers it on a two-button sheet. The
 * constructor takes the URL and a completion, configuration fills the sheet, and a click on the
 * button that is not cancel opens the lookup address through the running shell, if there is one.
 * Either click then dismisses the item and runs the completion with true.
 */
#include "alerts/HTNoLocalApplicationAlertItem.h"

#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "applicationregistry/TITypeIdentifiers.h"

HTNoLocalApplicationAlertItem::HTNoLocalApplicationAlertItem(std::string url, Completion completion)
    : url_(std::move(url)), completion_(std::move(completion))
{
    FN_PARAMETER_ASSERT_TEXT(!url_.empty(), "url");
}

void HTNoLocalApplicationAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("NO_LOCAL_APPLICATION_TITLE"));
    sheet->setMessage(localizedString("NO_LOCAL_APPLICATION_MESSAGE"));
    sheet->addButtonWithTitle(localizedString("NO_LOCAL_APPLICATION_WARESHOP"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("NO_LOCAL_APPLICATION_CANCEL")));
}

std::string HTNoLocalApplicationAlertItem::catalogueLookupURL() const
{
    // Takes the text after the last slash, then after its last dot: "docs/report.final.pdf" gives
    // "pdf". A name without a dot gives an empty extension.
    const std::size_t slash = url_.find_last_of('/');
    const std::string name = url_.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    return "vmss-apps://documents?uti=" + TITypeCreatePreferredIdentifierForTag(kTITagClassFilenameExtension, extension);
}

void HTNoLocalApplicationAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    if (index != sheet->cancelButtonIndex())
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->applicationOpenURL(catalogueLookupURL());
    buttonDismissed();
    if (completion_)
        completion_(true);
}
