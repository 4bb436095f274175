// The cutscene director: turns an event of the presentation director into a
// concrete cutscene. It maps the event to a cutscene category, picks a
// variant of that category from the match situation or at random, stages
// the cutscene (the focus man, mirroring, the offset and which real men take
// the script's cast slots) and starts it through the cutscene player.
#pragma once

struct ManRef;

// The presentation events that have cutscenes.
enum CutsceneEvent {
    CUTEVENT_LINE_UP = 5,
    CUTEVENT_WINNER = 11,
    CUTEVENT_OTHER_TEAM = 12,
    CUTEVENT_SHOOTOUT_GOAL = 13,
    CUTEVENT_SHOOTOUT_WON = 15,
    CUTEVENT_FOUL = 16,
    CUTEVENT_OFFSIDE = 17,
    CUTEVENT_AFTER_FOUL = 18,
    CUTEVENT_SUBSTITUTION = 19,
    CUTEVENT_28 = 28, // no scene asks for it
    CUTEVENT_29 = 29, // no scene asks for it
    CUTEVENT_GOAL = 31,
};

// Cutscene categories (the first number of a script's name).
enum CutsceneCategory {
    CUTCAT_NONE = 0,
    CUTCAT_YELLOW_CARD = 2,
    CUTCAT_RED_CARD = 3,
    CUTCAT_SECOND_YELLOW = 4,
    CUTCAT_SUBSTITUTION = 5,
    CUTCAT_SUBSTITUTION_INJURED = 6,
    CUTCAT_INJURY = 10,
    CUTCAT_GOAL_A = 11,
    CUTCAT_SHOOTOUT_GOAL = 14,
    CUTCAT_PENALTY = 24,
    CUTCAT_25 = 25,
    CUTCAT_OFFSIDE = 28,
    CUTCAT_GOAL_B = 33,
    CUTCAT_LINE_UP = 34,
    CUTCAT_WINNER = 37,
    CUTCAT_OTHER_TEAM = 38,
};
constexpr int CUTSCENE_LAST_CATEGORY = 43;
// The match event counted for the last toucher when a substitution
// cutscene has loaded.
constexpr int CUTSCENE_SUBSTITUTION_BALL_EVENT = 46;

// Per match: clears the focus (both -1), the variant and the request.
void CutsceneDirector_Reset();
// 1 when the catalogue has a cutscene for the presentation event (5, 11,
// 12, 13, 15, 16, 17, 18, 19, 28, 29, 31).
int Cutscene_HasEvent(int event);
// The request: category, variant and staging of the event, then the
// cutscene is started unless cutscenes are off or a replay runs. 1 when one
// started.
int Cutscene_PlayEvent(int event, int noStaging);
// The category of an event (0 none), by the match situation.
int Cutscene_CategoryOf(int event);
// The variant of a category, -1 for none; some are random.
int Cutscene_VariantOf(int category);
// Stages the category's cutscene: focus, mirrors, offset and cast.
void Cutscene_Stage(int category, int variant);
// Casts around man m of team `side` (m null: the position (0, 0, -40) when
// `useFallback`, else team side's goalkeeper): each team's 11 men ordered by
// distance (1000 for a man without a model), m first in his team's list, the
// sides swapped when side is 1; the result goes to the player.
void Cutscene_CastAround(const ManRef *m, int side, int useFallback);
// The event of the current request (read by the crowd).
int Cutscene_GetEvent();
int Cutscene_GetVariant();
// The focus man, or null when there is none.
const ManRef *Cutscene_GetFocus();
// The player's loaded callback: begins playback; for a substitution the
// last toucher is booked the substitution's ball event.
void Cutscene_OnLoaded();
// Set by the presentation director when the substitution scene follows a
// foul scene.
void Cutscene_SetAfterFoul(int flag);
int Cutscene_IsAfterFoul();
