#pragma once

// While one lives (the window holds one while it hands an event to the recognizers), a recognizer
// whose gesture is over and whose fingers are up stays as it ended: it goes back to possible only
// when the outermost scope ends, once every recognizer has heard the event, so the others can
// still see how its gesture went. Scopes nest. Main thread only.
class PWGestureRecognizerDeliveryScope {
public:
    PWGestureRecognizerDeliveryScope();
    ~PWGestureRecognizerDeliveryScope();
    PWGestureRecognizerDeliveryScope(const PWGestureRecognizerDeliveryScope&) = delete;
    PWGestureRecognizerDeliveryScope& operator=(const PWGestureRecognizerDeliveryScope&) = delete;
};
