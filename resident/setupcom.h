// Transceiver link start-up at installation.
#pragma once

// Returns with the link ready, or ends the program with status 1.
void setupcom();
