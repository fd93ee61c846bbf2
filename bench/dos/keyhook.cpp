// KEYHOOK [/keys=ca|cs|as|off]: the hotkeys alone, as the orbit predictor
// carries them, resident, so that the bench can press them in DOSBox.
#include "predictor/keys.h"
#include "predictor/platform/keys_hook.h"
#include "platform/tsr.h"
#include "runtime/fmt.h"
#include "runtime/str.h"

static bool option(const char* a)
{
    static const char key[] = "/keys=";
    for (uint16_t i = 0; i < sizeof key - 1; ++i)
        if (to_lower(a[i]) != key[i]) return false;
    return keys_choose(a + sizeof key - 1);
}

int main(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (str_eq(argv[i], "/?")) {
            out_str("KEYHOOK [/keys=ca|cs|as|off]: the hotkeys alone\n");
            keys_help();
            return 1;
        }
        if (!option(argv[i])) {
            out_printf("KEYHOOK: %s? (/keys=ca, cs, as or off)\n", argv[i]);
            return 1;
        }
    }
    keys_install();
    out_printf("KEYHOOK: hotkeys %s\n", key_shifts ? "on" : "off");
    keep_resident(0);
}
