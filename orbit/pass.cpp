// Pass search.
#include "orbit/pass.h"

int pass_next(const sgp4_model* m, jdate epoch, const station* s, jdate from,
              double min_el_deg, double horizon_days, pass* out)
{
    (void)m; (void)epoch; (void)s; (void)from; (void)min_el_deg; (void)horizon_days; (void)out;
    return 1;
}
