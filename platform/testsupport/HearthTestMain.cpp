#include "foundation/FNBoundedRecord.h"
#include "testsupport/TSRunTests.h"

int main(int argc, char** argv)
{
    // Tests read what the simulated services recorded of the shell's calls.
    const FNRecordRequest records;
    return TSRunTests(argc, argv);
}
