#pragma once
// Compiles the C that the code generator makes of single blocks, with the
// stand-in toolchain and the define header of the current set-up: a statement
// block inside user_main, a condition of an IF, ELSE-IF or WHILE block as the
// condition of an if.
#include <QString>

#include <vector>

#include "shared/QWeave.h"
#include "tests/support/HostBuild.h"

HostBuildResult CompileBlocks(const std::vector<QWEAVE>& blocks, int page = 0);
