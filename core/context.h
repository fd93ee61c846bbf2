// Preserving the interrupted program's DOS extended error and
// floating-point state across a work pass.
#pragma once

void xerror_save();
void xerror_restore();
void save_my_fpvec();
void swap_fpvec();
void restore_old_fpvec();
void fnsave();
void frstor();
