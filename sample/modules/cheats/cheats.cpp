#include "cheats/cheats.h"

#include "logging/api/vell_log.h"

void Sample::InstallCheats() { VELL_LOG_DEBUG("There are no cheats yet"); }
