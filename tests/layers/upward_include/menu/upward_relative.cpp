// The same reach made relative: found beside the file by the compiler, so
// it compiles, and the layer check must fail on it too.
#include "../app/program.h"
