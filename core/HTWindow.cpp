#include "core/HTWindow.h"

#include "foundation/FNFormat.h"

HTWindow::HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName)
    : PWWindow(std::move(screen)), debugName_(std::move(debugName))
{
}

std::string HTWindow::description() const
{
    return FNFormat("%@ \"%@\"", PWWindow::description(), debugName_);
}
