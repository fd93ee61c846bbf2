#include "resident/context.h"
