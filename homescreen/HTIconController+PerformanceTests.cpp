// The folder performance tests: opening the first folder of the first page, closing the open
// folder, scrolling it to a page. The shell's test runner starts them by name.
#include "homescreen/HTIconController.h"

#include "core/Hearth.h"
#include "foundation/FNQueue.h"
#include "foundation/FNValue.h"
#include "homescreen/HTFolderController.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "lockscreen/HTLockScreenManager.h"

void HTIconController::_runFolderOpenTest()
{
    auto lockScreen = HTLockScreenManager::sharedInstance();
    if (lockScreen->isUILocked())
        lockScreen->unlockUIFromSourceWithOptions(16, FNValue());
    std::weak_ptr<HTIconController> weakSelf = std::static_pointer_cast<HTIconController>(shared_from_this());
    FNQueue::main()->asyncAfter(1.0, [weakSelf] {
        auto self = weakSelf.lock();
        auto shell = Hearth::sharedApplicationIfExists();
        if (!self || !shell)
            return;
        self->scrollToIconListAtIndexAnimate(0, false);
        auto root = self->rootFolder();
        const auto lists = root ? root->lists() : std::vector<std::shared_ptr<HTIconListModel>>{};
        if (lists.empty())
            return;
        std::shared_ptr<HTFolderIcon> folderIcon;
        for (const auto& icon : lists.front()->icons()) {
            if ((folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon)))
                break;
        }
        if (!folderIcon)
            return;
        shell->startedTest("FolderOpen");
        shell->startedSubTestForTest("delay", "FolderOpen");
        folderIcon->launchFromLocationContext(1, FNValue());
        shell->finishedSubTestForTest("delay", "FolderOpen");
        shell->startedSubTestForTest("openAnimation", "FolderOpen");
        shell->startedSubTestForTest("commitDelay", "FolderOpen");
        std::weak_ptr<Hearth> weakShell = shell;
        shell->performBlockAfterLYTransactionCommits([weakShell] {
            if (auto shell = weakShell.lock())
                shell->finishedSubTestForTest("commitDelay", "FolderOpen");
        });
    });
}

void HTIconController::_runFolderCloseTest()
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    if (!hasOpenFolder()) {
        shell->failedTest("FolderClose");
        return;
    }
    shell->startedTest("FolderClose");
    closeFolderAnimated(true);
}

void HTIconController::_runScrollFolderTest(long page)
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto folder = _openFolderController();
    if (!shell)
        return;
    shell->startedTest("ScrollFolder");
    // The open folder's view ends the test when its scroll ends.
    if (folder)
        folder->setCurrentPageIndexAnimated(page, true);
}

void HTIconController::_endFolderOpenCloseTest(bool open)
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    if (open && shell->isRunningTest("FolderOpen")) {
        shell->finishedSubTestForTest("openAnimation", "FolderOpen");
        shell->finishedTestExtraResults("FolderOpen", FNValue());
    } else if (!open && shell->isRunningTest("FolderClose")) {
        shell->finishedTestExtraResults("FolderClose", FNValue());
    }
}
