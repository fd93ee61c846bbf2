// The bench's call log. The bench builds the extension a second time with
// SX_CALL_LOG defined (SXLOG.COM): that build records the first calls it
// serves and answers function F0h for any port with the log's address,
// so that tests can see which calls the driver made. The shipped build
// has neither.
#pragma once
#include "platform/tsr.h"

#ifdef SX_CALL_LOG
// Called first for every call the extension takes. Logs it, or answers
// F0h; true when the call has been answered.
bool sx_bench_call(IsrFrame* f);
#else
inline bool sx_bench_call(IsrFrame*) { return false; }
#endif
