// A file of the platform that reaches into a backend by a path found
// beside it: it compiles, and the layer check must fail on it.
#include "terminal/terminal_platform.h"
