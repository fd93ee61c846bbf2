// The floating-point vector set (INT 02h and 34h..3Eh): the installer
// keeps the driver's own, and the swap puts them in place for
// floating-point work and gives the foreground's back afterwards.
#pragma once

// Notes the vector set as installation finds it: the driver's own support.
void save_my_fpvec();
// Puts the driver's set in place, keeping the foreground's.
void swap_fpvec();
// Gives the foreground's set back, as the last swap found it.
void restore_old_fpvec();
