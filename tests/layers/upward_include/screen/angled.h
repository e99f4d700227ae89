// The screen model reaching up, in angle brackets.
#pragma once
#include <menu/window.h>
