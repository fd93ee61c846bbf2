// SELFCHK: the Doppler self-check as a DOS program; redirect its output.
#include "tests/dos/selfcheck_run.h"

int main(int, char**)
{
    selfcheck_run();
    return 0;
}
