// Includes of its own folder and below, by every form: none is named.
#include <vector>
#include "core/state.h"
#include "../platform/platform.h"
#include "detail/deep.h"
#include "key_dispatch.h"
