// Stand-in until the playback units land.
#include "playback/playback.h"
namespace soundmenu {
void readPlayerChoice(Context& ctx) { ctx.state.playerCommand = "play"; }
Step playerSetup(Context&) { return Step::InformationText; }
Step informationText(Context&) { return Step::SecondStage; }
Step selectAction(Context&) { return Step::Exit; }
Step playListRun(Context&) { return Step::Redraw; }
void keyWait(Context&) {}
}  // namespace soundmenu
