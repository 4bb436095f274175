// Where the match meets its developer test beds: the tool chosen for the
// match starts and switches on its test bed (tool 11 the goalkeeper test
// bed, tool 9 the set-piece test bed), the controlling pad goes to the
// consumers that are on (set-piece test bed, goalkeeper test bed, phrase
// player), their per-frame steps run, and they draw over the match.
#pragma once

struct MatchPadRecord;

// After the match tools are chosen for a match.
void MatchTestBeds_StartMatch();
// End of a match or teardown: the running test beds shut down.
void MatchTestBeds_EndMatch();
// The primary port's record of this frame.
void MatchTestBeds_RoutePads(const MatchPadRecord *primary);
// Per frame, after the pads: the test beds' simulation steps.
void MatchTestBeds_Update();
void MatchTestBeds_Render();
