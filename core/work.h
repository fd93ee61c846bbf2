// One unit of background work: pending command, then one phase of the
// 21-phase update cycle.
#pragma once

void sintrova_work();
