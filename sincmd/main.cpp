// The DOS program's main; the host tests call sincmd_main themselves.
#include "sincmd/sincmd.h"

int main(int argc, char** argv) { return sincmd_main(argc, argv); }
