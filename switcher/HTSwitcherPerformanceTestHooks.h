// What the switchers report to a running performance test about the phases only they see.
#pragma once

// The presentation has started: its wait ends on the next main-queue turn and its animation begins.
void HTSwitcherPerformanceTestPresentationStarted();
// The presentation has ended: its animation and the bring-up test end.
void HTSwitcherPerformanceTestPresentationEnded();
// The dismissal has completed: the dismissal test ends, once.
void HTSwitcherPerformanceTestDismissalEnded();
