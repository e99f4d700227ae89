// One backend reaching sideways into another.
#include "../virtual/virtual_platform.h"
