#include "tests/support/state_reset.h"
#include "platform/host/pc.h"

// `st` is constant-initialised, so this copy taken during dynamic
// initialisation holds the load-time values.
static const drvstate pristine = st;

void state_reset()
{
    st = pristine;
    pc::reset();
    pc::s.image_base = &st;
}
