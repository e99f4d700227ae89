// The "File List" header on row 1, in its three forms.
#pragma once

#include "screen/colours.h"
#include "screen/screen.h"

namespace soundmenu {

enum class HeaderForm { StartUp, AfterPlaying, AfterHelp };

void drawHeader(Screen& screen, const Colours& colours, HeaderForm form);

// Set the colour in force to the normal or the highlight colour.
void setNormalColour(Screen& screen, const Colours& colours);
void setHighlightColour(Screen& screen, const Colours& colours);

}  // namespace soundmenu
