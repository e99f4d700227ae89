// A header in a subfolder of menu reaching up from there.
#pragma once
#include "../../app/program.h"
