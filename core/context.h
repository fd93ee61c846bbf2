// Preserving the interrupted program's DOS extended error and
// floating-point state across a work pass.
#pragma once

void xerror_save();
void xerror_restore();
void fnsave();
void frstor();
