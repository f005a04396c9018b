#include "core/HTProcessEntry.h"

int main(int argc, char** argv)
{
    return HTProcessMain(argc, argv);
}
