// Far addresses of the resident driver's interrupt entry points, as the
// installer puts them into the vector table.
#pragma once
#include "platform/farmem.h"

FarAddr entry_isr1C();   // timer hook
FarAddr entry_isr28();   // DOS idle hook
FarAddr entry_isr64();   // service interrupt
