// freeDiameter's extension API for C++ translation units.
#pragma once

#include <freeDiameter/extension.h>
