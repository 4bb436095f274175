// The match development tools: the tool chosen for a match (from the round
// kind), the flags each tool sets, and the number of human sides.
#pragma once

// Reads "tool" and "BallPath" of section "match" (default 0), recomputes.
void MatchDevTool_ReadSettings();
// Tool from the round kind (7..17 give tools 1..11, every other kind 0),
// recomputes; overrules the settings file's "tool".
void MatchDevTool_SetFromRoundKind(int roundKind);
// Stores the match's number of user-controlled sides and recomputes.
void MatchDevTool_SetHumanSides(int count);
// Sets the tool directly (values outside 0..11 act as 0) and recomputes.
void MatchDevTool_SetTool(int tool);
// The tool for a round kind (0 when the kind has none).
int MatchDevTool_ToolForRoundKind(int roundKind);

int MatchDevTool_GetTool();
int MatchDevTool_GetHumanSides();
int MatchDevTool_GetBallPath();
// The developer settings section the tools read: "match".
const char *MatchDevTool_GetSectionName();
// End of a match: nothing to do.
void MatchDevTool_EndMatch();

// One getter per flag.
int MatchDevTool_IsNormalMatch();
int MatchDevTool_IsTool1();
int MatchDevTool_IsTool2();
int MatchDevTool_IsTool3();
int MatchDevTool_IsTool4();
int MatchDevTool_IsTool5();
int MatchDevTool_IsTool6();
// 1 when match tool 7 is selected (the pause check then runs always).
int MatchDevTool_IsTool7();
int MatchDevTool_IsTool8Or9();
int MatchDevTool_IsTool9();
int MatchDevTool_IsTool10();
int MatchDevTool_IsTool11();
// Any of tools 3, 6, 8, 9, 10, 11.
int MatchDevTool_IsDeveloperMode();
int MatchDevTool_IsOneHumanSide();
int MatchDevTool_IsNotOneHumanSide();
