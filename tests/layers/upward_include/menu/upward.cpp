// A menu file that reaches up into the program loop: the layer check must
// fail on it.
#include "app/program.h"
