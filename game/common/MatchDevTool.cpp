/*
 * Turns a selected tool number and a count of human sides into a row of 0/1 flags, which the flag
 * getters return as they stand. ReadSettings, SetFromRoundKind, SetTool and SetHumanSides store
 * their input and then call Recompute, which rebuilds the whole row. The state is one file-local
 * record, so the latest call that sets the tool wins, whatever its source.
 */
#include "game/common/MatchDevTool.h"

#include <cstdint>

#include "game/common/Ini.h"

namespace {

enum DevFlag {
    FLAG_NORMAL,
    FLAG_TOOL1,
    FLAG_TOOL2,
    FLAG_TOOL3,
    FLAG_TOOL4,
    FLAG_TOOL5,
    FLAG_TOOL6,
    FLAG_TOOL7,
    FLAG_TOOL8OR9,
    FLAG_TOOL9,
    FLAG_TOOL10,
    FLAG_TOOL11,
    FLAG_DEVELOPER,
    FLAG_ONE_HUMAN,
    FLAG_NOT_ONE_HUMAN,
    FLAG_COUNT
};

struct DevToolState {
    int32_t tool;
    int32_t humanSides;
    int32_t ballPath;
    int32_t flags[FLAG_COUNT];
};
DevToolState s;

// Clears the row first, so no flag of an earlier tool stays set. Tool 9 also sets the shared flag
// of tool 8, while tool 8 leaves FLAG_TOOL9 at 0.
void Recompute()
{
    for (int32_t &f : s.flags) f = 0;
    switch (s.tool) {
    case 1: s.flags[FLAG_TOOL1] = 1; break;
    case 2: s.flags[FLAG_TOOL2] = 1; break;
    case 3: s.flags[FLAG_TOOL3] = s.flags[FLAG_DEVELOPER] = 1; break;
    case 4: s.flags[FLAG_TOOL4] = 1; break;
    case 5: s.flags[FLAG_TOOL5] = s.flags[FLAG_ONE_HUMAN] = 1; break;
    case 6: s.flags[FLAG_TOOL6] = s.flags[FLAG_DEVELOPER] = 1; break;
    case 7: s.flags[FLAG_TOOL7] = 1; break;
    case 8: s.flags[FLAG_TOOL8OR9] = s.flags[FLAG_DEVELOPER] = 1; break;
    case 9: s.flags[FLAG_TOOL9] = s.flags[FLAG_TOOL8OR9] = s.flags[FLAG_DEVELOPER] = 1; break;
    case 10: s.flags[FLAG_TOOL10] = s.flags[FLAG_DEVELOPER] = 1; break;
    case 11: s.flags[FLAG_TOOL11] = s.flags[FLAG_DEVELOPER] = 1; break;
    default: s.flags[FLAG_NORMAL] = 1; break;
    }
    // Keeper practice (tool 5) is always a one-side match.
    if (s.tool != 5) {
        // Outside tool 5 exactly one of the two flags is set; counts of 0 and 2 both give
        // FLAG_NOT_ONE_HUMAN. With tool 5 the stored count is ignored.
        if (s.humanSides == 1)
            s.flags[FLAG_ONE_HUMAN] = 1;
        else
            s.flags[FLAG_NOT_ONE_HUMAN] = 1;
    }
}

} // namespace

void MatchDevTool_ReadSettings()
{
    int32_t value = 0;
    Ini_GetIntDefault(&value, "tool", "match", 0);
    s.tool = value;
    Recompute();
    value = 0;
    Ini_GetIntDefault(&value, "BallPath", "match", 0);
    // Stored after Recompute without a second pass, because no flag depends on it.
    s.ballPath = value;
}

int MatchDevTool_ToolForRoundKind(int roundKind)
{
    // Round kinds 7 to 17 in order; 16 and 17 swap tools 10 and 11.
    static const int32_t kTools[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};
    // The range test keeps the index within 0..10. Kind 7 reads entry 0 and gives tool 1; kind 16
    // reads entry 9 and gives tool 11.
    return roundKind >= 7 && roundKind <= 17 ? kTools[roundKind - 7] : 0;
}

void MatchDevTool_SetFromRoundKind(int roundKind)
{
    s.tool = MatchDevTool_ToolForRoundKind(roundKind);
    Recompute();
}

void MatchDevTool_SetHumanSides(int count)
{
    // The count stays stored when the tool changes, so leaving tool 5 brings its flag back.
    s.humanSides = count;
    Recompute();
}

void MatchDevTool_SetTool(int tool)
{
    s.tool = tool;
    Recompute();
}

int MatchDevTool_GetTool() { return s.tool; }
int MatchDevTool_GetHumanSides() { return s.humanSides; }
int MatchDevTool_GetBallPath() { return s.ballPath; }
const char *MatchDevTool_GetSectionName() { return "match"; }
void MatchDevTool_EndMatch() {}

int MatchDevTool_IsNormalMatch() { return s.flags[FLAG_NORMAL]; }
int MatchDevTool_IsTool1() { return s.flags[FLAG_TOOL1]; }
int MatchDevTool_IsTool2() { return s.flags[FLAG_TOOL2]; }
int MatchDevTool_IsTool3() { return s.flags[FLAG_TOOL3]; }
int MatchDevTool_IsTool4() { return s.flags[FLAG_TOOL4]; }
int MatchDevTool_IsTool5() { return s.flags[FLAG_TOOL5]; }
int MatchDevTool_IsTool6() { return s.flags[FLAG_TOOL6]; }
int MatchDevTool_IsTool7() { return s.flags[FLAG_TOOL7]; }
int MatchDevTool_IsTool8Or9() { return s.flags[FLAG_TOOL8OR9]; }
int MatchDevTool_IsTool9() { return s.flags[FLAG_TOOL9]; }
int MatchDevTool_IsTool10() { return s.flags[FLAG_TOOL10]; }
int MatchDevTool_IsTool11() { return s.flags[FLAG_TOOL11]; }
int MatchDevTool_IsDeveloperMode() { return s.flags[FLAG_DEVELOPER]; }
int MatchDevTool_IsOneHumanSide() { return s.flags[FLAG_ONE_HUMAN]; }
int MatchDevTool_IsNotOneHumanSide() { return s.flags[FLAG_NOT_ONE_HUMAN]; }
