// A platform header that knows the driver above it: check_layers must
// refuse it.
#pragma once

void swap_fpvec();
