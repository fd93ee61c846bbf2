// SINCMD: the driver's command codes by name, for batch files and the
// prompt. Each command is posted through the driver's service interrupt,
// SINCMD waits until the driver has taken it and prints what it posted and
// the driver's state that follows from it.
//
// Exit statuses: 0 when every command was taken; 1 when the driver is not
// resident or does not answer, a word or a value is refused (nothing is
// posted then), a command was not taken within about a second, and after
// the help text.
#pragma once

int sincmd_main(int argc, char** argv);
