// DIGITCHK: the digit routines over their table; redirect its output.
#include "tests/dos/digits_run.h"

int main(int, char**)
{
    digits_run();
    return 0;
}
