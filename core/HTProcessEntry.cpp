#include "core/HTProcessEntry.h"

int HTProcessMain(int, char**)
{
    return 0;
}
