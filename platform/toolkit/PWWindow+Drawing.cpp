#include "toolkit/PWWindow.h"

#include "compositing/LYTransaction.h"

namespace {

unsigned synchronizeCount = 0;

} // namespace

void PWWindow::_synchronizeDrawing()
{
    ++synchronizeCount;
    LYTransaction::flush();
}

namespace {

// One synchronization of the window system's drawing, handed to scene updates.
class PWDrawingFence : public FNObject {};

} // namespace

std::shared_ptr<FNObject> PWWindow::_synchronizedDrawingFence()
{
    _synchronizeDrawing();
    return std::make_shared<PWDrawingFence>();
}

unsigned PWWindow::_synchronizeDrawingCountForTesting()
{
    return synchronizeCount;
}
