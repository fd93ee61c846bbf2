// The program's entry in both roles: installer, or configuring instance of
// a copy already resident. The DOS start-up reaches it through main
// (entry.cpp); host tests call it directly.
#pragma once

int sintrova_main(int argc, char** argv);
