// The hotkeys on the machine: the keyboard hook and the posting of their
// commands to the driver.
#pragma once

// Hooks the keyboard intercept (INT 15h, AH = 4Fh, which the BIOS's
// keyboard interrupt calls with each scan code), the timer tick and the
// DOS idle interrupt, each chained to the handler it found. Nothing is
// hooked while the hotkeys are off. Call once, before going resident.
void keys_install();
