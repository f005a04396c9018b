#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <memory>

class PYPassLibrary;

// Hears how a removal of passes goes; called on the library's own queue, not the main thread.
class PYPassLibraryDelegate {
public:
    virtual ~PYPassLibraryDelegate() = default;
    virtual void passLibraryRemovingPassesOfTypeDidUpdateWithProgress(const std::shared_ptr<PYPassLibrary>& library,
                                                                      int type, double progress) = 0;
    virtual void passLibraryRemovingPassesOfTypeDidFinishWithSuccess(const std::shared_ptr<PYPassLibrary>& library,
                                                                     int type, bool success) = 0;
};

// The wallet's pass library as a reset sees it: whether passes of a type (1: payment passes) are
// held or being removed, and removing them. The simulated library holds the passes its control
// interface gives it; a removal reports half-way and done on a queue of its own, and can be told
// to fail. Every request is recorded.
class PYPassLibrary : public FNObject {
public:
    static constexpr int kPaymentPassType = 1;

    bool hasPassesOfType(int type) const;
    bool isRemovingPassesOfType(int type) const;
    void removePassesOfType(int type);
    void setDelegate(std::weak_ptr<PYPassLibraryDelegate> delegate) { delegate_ = std::move(delegate); }

    // The simulation's control interface, process-wide.
    static void setPaymentPassCountForSimulation(int count);
    static int paymentPassCountForSimulation();
    static void setRemovalFailsForSimulation(bool fails);
    static FNCallRecorder& recorder();

private:
    std::weak_ptr<PYPassLibraryDelegate> delegate_;
};
