#pragma once

#include <functional>
#include <memory>

class PWViewController;

// A controller whose content is not ready yet (a remote view still connecting) holds back its own
// presentation: presenting it waits until it ends the delay, or until the timeout, when the
// cancellation handler hears of it and the presentation goes ahead anyway. A new delay replaces a
// running one; a controller that goes away takes its delay and held presentations with it.
void PWViewControllerBeginDelayingPresentation(const std::shared_ptr<PWViewController>& controller, double timeout,
                                               std::function<void()> cancellationHandler);
void PWViewControllerEndDelayingPresentation(const PWViewController* controller);
bool PWViewControllerIsDelayingPresentation(const PWViewController* controller);
