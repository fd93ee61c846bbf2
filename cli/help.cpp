// The installer's help text, shown for "?". The option lines keep their
// "=" in column 20 and the default's "(" in column 43.
#include "cli/options.h"
#include "platform/dos.h"
#include "runtime/fmt.h"

// Prints one fixed usage text and ends the program, so option words after the one that asked for
// it are never read. The defaults shown are literal text, not taken from the driver state, so a
// changed default must be edited here too.
static const char help_text[] =
    "format: [-,/][aaaa][=bbbb]                 Default values :\n"
    "\t\t\t\t\t       \n"
    "[BA=<x>             = band to update       (/ba=2)\n"
    "[DAta=<x>]          = comm port databits   (/da=8)\n"
    "[D1 | D2]           = display band         (/d2)\n"
    "[F1=<xxxxxxxxx>]    = freq -> band 1       (/f1=145000000)\n"
    "[F2=<xxxxxxxxx>]    = freq -> band 2       (/f2=437000000)\n"
    "[I1=<xxxxxxxxx>]    = IF -> band 1         (/i1=0)\n"
    "[I2=<xxxxxxxxx>]    = IF -> band 2         (/i2=0)\n"
    "[INvert | NInvert]  = invert offset        (/ni)\n"
    "[Ntransp | ITransp] = inverting transponder(/nt)\n"
    "[L1=<x>]            = band 1 freq length   (/l1=5);\n"
    "[L2=<x>]            = band 2 freq length   (/l2=5);\n"
    "[Mono | Color]      = monochrome mode      (/co)\n"
    "[MSub]              = mode sub vfo         (/ms=4)\n"
    "[MMain]             = mode main vfo        (/mm=4)\n"
    "[PArity=<c>]        = comm port parity     (/pa=N)\n"
    "[POrt=<x>]          = comm port number     (/po=1)\n"
    "[SPeed=<xxxx>]      = comm port speed      (/sp=4800)\n"
    "[VFos | MS-MainSub] = band function        (/ms)\n"
    "[STop=<x>]          = comm port stopbits   (/st=2)\n"
    "[UPdate | NUpdate]  = turn on/off updating (/nu)\n"
    "[UInterval=<xx>]    = update interval      (/ui=400)\n"
    "[VS=<xx>]           = use vfo A/B          (/vs=0)\n"
    "[VM=<xx>]           = use vfo A/B          (/vm=0)\n";

// options1 calls this for a key whose first character is "?": "/?" and "-?x" both get here, while
// a bare "?" has no prefix, fails split_word and is rejected.
void help()
{
    // Written as it stands: the text holds no format directives to expand.
    out_str(help_text);
    // Control must end here: help is declared noreturn, and options1 has no return of its own
    // after the call.
    dos_exit(1);
}
