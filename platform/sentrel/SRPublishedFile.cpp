/*
 * Passes the contents to a single write call and turns its failure into a log line naming path and
 * error.
 */
#include "sentrel/SRPublishedFile.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"

bool SRPublishedFile::write(const std::string& hostPath, const std::string& contents)
{
    std::string error;
    if (FNDataWriteToFileAtHostPath(FNData(contents.begin(), contents.end()), hostPath, &error))
        return true;
    FNLogError("sentrel: cannot publish %@: %@", hostPath, error);
    return false;
}
