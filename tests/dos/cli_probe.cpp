// DOS probe of the option parsers as the DOS build compiles them.
//   CLIPROBE.COM <options...>      options1 on each, then the settings;
//                                  the exit status is the number rejected
//   CLIPROBE.COM cfg <options...>  options2 on each, against this program's
//                                  own state standing in for a resident copy
//                                  that never runs a work pass
#include "cli/options.h"
#include "core/state.h"
#include "runtime/fmt.h"
#include "runtime/str.h"

static void show()
{
    out_printf("bflag=%i uflag=%u d_bnd=%u inv=%u it=%u attr=%x ui=%u\n",
               st.bflag, st.uflag, st.d_bnd, st.invflag, st.itflag, st.attr, st.interval);
    out_printf("base=%lu,%lu freq=%lu,%lu old=%lu,%lu if=%lu,%lu\n",
               st.base_freq[0], st.base_freq[1], st.freq[0], st.freq[1],
               st.old_freq[0], st.old_freq[1], st.IF[0], st.IF[1]);
    out_printf("mode=%i,%i vfo=%i,%i com=%u,%li,%c,%u,%u cmd=%x\n",
               st.mode[0], st.mode[1], st.vfo[0], st.vfo[1], st.com.port, st.com.speed,
               st.com.parity, st.com.databits, st.com.stopbits, st.upd_command);
}

int main(int argc, char** argv)
{
    int16_t rejected = 0;
    if (argc > 0 && str_eq(argv[0], "cfg")) {
        const uint16_t seg = my_segment();
        bf_ptr = far_of(seg, &st.base_freq);
        mm_ptr = far_of(seg, &st.mode);
        uflag_ptr = far_of(seg, &st.uflag);
        cmd_ptr = far_of(seg, &st.upd_command);
        for (int i = 1; i < argc; ++i) rejected = (int16_t)(rejected + options2(argv[i]));
        out_str("\n");
    } else {
        for (int i = 0; i < argc; ++i) rejected = (int16_t)(rejected + options1(argv[i]));
    }
    show();
    return rejected;
}
