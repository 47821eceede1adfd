#pragma once

#include "check/report.h"

// Checks the current folder as the program's data folder. The program's window set must
// have been made in it (createWindowSet), so that each text is measured in its own panel.
DataCheckReport checkDataFolder(const DataCheckOptions &options);
