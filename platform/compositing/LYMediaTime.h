#pragma once

// The compositor's clock, in seconds: the foundation clock's uptime, so animations follow the
// virtual clock in tests.
double LYCurrentMediaTime();
