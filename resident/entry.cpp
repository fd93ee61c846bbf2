// The DOS program's main; the host build has its own (the test runner's).
#include "resident/main.h"

int main(int argc, char** argv) { return sintrova_main(argc, argv); }
