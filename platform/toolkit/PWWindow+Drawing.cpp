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

unsigned PWWindow::_synchronizeDrawingCountForTesting()
{
    return synchronizeCount;
}
