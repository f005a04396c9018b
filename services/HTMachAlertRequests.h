#pragma once

#include <memory>

class FNValue;
class GWAuditToken;
class MPServerCall;

// Handlers of other processes' alert requests: the suppression contexts of the application in
// front, whether alert items exist, and the alert-item and thermal-warning suppressions a client
// holds while its port lives.
int _HTXXSetAlertSuppressionContexts(MPServerCall& call);
int _HTXXSetAlertSuppressionContextsBySectionIdentifier(MPServerCall& call);
int _HTXXHasAlertItems(MPServerCall& call);
int _HTXXAddThermalWarningSuppressionAssertion(MPServerCall& call);
int _HTXXAddAlertItemsSuppressionAssertion(MPServerCall& call);
// Mini-alert notes of the calling application.
int _HTXXWillShowMiniAlert(MPServerCall& call);
int _HTXXWillDismissMiniAlert(MPServerCall& call);
int _HTXXDidDismissMiniAlert(MPServerCall& call);

// Checks the contexts (section identifier to a list of context texts) and sets them on the calling
// application while it is in front; contexts for another application's sections need the
// section-identifier entitlement. 0, or 5 with a log line.
int _HTSetAlertSuppressionContextArraysBySectionIdentifierDictionary(const FNValue& value, const std::shared_ptr<GWAuditToken>& token);
