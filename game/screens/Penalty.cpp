/*
 * Keeps a shoot-out scoreboard in step with the kicks by polling the last result on each tick.
 * Entering the screen looks up the panels and gadgets and keeps them in one shared state, which
 * the tick handler then works on. The expected side decides which results count: a marked kick
 * hands the turn to the other side, so a result that stands for many frames is marked once.
 * Regular kicks fill slots in kicking order, while sudden-death kicks reuse one pair of marks per
 * side, hidden again by a timer. Kit frames must be set before entry, because the rows read them
 * there.
 */
#include "game/screens/Penalty.h"

#include "Core/system/Timer.h"
#include "Core/text/Language.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/SetPieceState.h"
#include "game/match/ShootoutQuery.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/TextBox.h"

#include <cstdio>
#include <initializer_list>

namespace {

struct Row {
    Panel *panel = nullptr;
    int side = 0;
};

struct PenaltyState {
    Screen *screen = nullptr;
    // Already shifted and clamped by Penalty_SetKitFrames; entry reads these and does not reset
    // them.
    int kitFrame[2] = {0, 0};
    // In kicking order, not per side: even places belong to the top row, odd ones to the bottom
    // row. Place 4 is the third kick of the side that started.
    Gadget *tick[PENALTY_KICKS] = {};
    Gadget *cross[PENALTY_KICKS] = {};
    Gadget *sdTick[2] = {};  // per team
    Gadget *sdCross[2] = {}; // per team
    // 0 is the title row's, 1 the top row's, 2 the bottom row's.
    Gadget *sdBg[3] = {};
    Gadget *sdText = nullptr;
    // The next regular slot to mark. It goes up together with kickCounter, and neither moves on a
    // deciding kick or in sudden death.
    int kickIndex = 0;
    int kickCounter = 0;
    int expected = PENALTY_SIDE_NONE;
    int sdKicks = 0;
    int sdShown = 0;
    uint64_t sdStart = 0;
    int entered = 0;
    int ended = 0;
    TimerRecord *timer = nullptr;
};
PenaltyState s;

uint64_t NowMs() { return s.timer ? Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0; }

// May be called repeatedly: entry, End and closing all come here, and a null timer is skipped.
void ReleaseTimer()
{
    if (s.timer) Timer_Destroy(&s.timer);
    s.timer = nullptr;
}

void SetHidden(Gadget *g, bool hidden)
{
    if (g) g->SetHidden(hidden);
}

// Points the box at a text that outlives it (club names, string tables).
void SetText(Gadget *g, const char *text)
{
    // A null gadget, or one that is not a text box, fails the cast and is left alone.
    if (TextBox *box = dynamic_cast<TextBox *>(g)) box->SetText(text);
}

// Copies a text made here into the box's own buffer.
void SetOwnedText(Gadget *g, const char *text)
{
    TextBox *box = dynamic_cast<TextBox *>(g);
    if (!box) return;
    if (!box->OwnsText()) box->AllocateText(PENALTY_NUMBER_CHARS);
    box->SetText(text);
}

// The side taking the first kick: the team the first kick was awarded to.
int FirstSide()
{
    const int team = SetPieceState_GetTeam();
    // Any value other than 1 counts as side 0, so 1 - first in Penalty_OnEnter is a valid side
    // too.
    return team == 1 ? 1 : 0;
}

// side picks the club, shirt and sudden-death marks, rowIndex the regular slots. They differ when
// side 1 kicks first: side 1 then sits in row 0.
void FillRow(Panel *panel, int side, int rowIndex)
{
    if (!panel) return;
    const int32_t club = side == 0 ? MatchInfo_GetHomeClub() : MatchInfo_GetAwayClub();
    SetText(panel->FindGadget("NameText"), WorldDb_GetClubName(club));
    if (Gadget *picture = panel->FindGadget("PictureBox")) {
        picture->SetSprite(0, side == 0 ? "KitsAnim" : "KitsAnim1");
        // First, last and current frame are set alike, which holds the animation on the one shirt.
        picture->currentFrame = picture->firstFrame = picture->lastFrame = static_cast<int16_t>(s.kitFrame[side]);
    }
    char name[16];
    for (int k = 0; k < PENALTY_SLOTS; k++) {
        std::snprintf(name, sizeof name, "TickSlot%d", k + 1);
        // The bottom row's third slot (k = 2, rowIndex = 1) lands at 2 * 2 + 1 = 5, the sixth kick
        // overall.
        s.tick[2 * k + rowIndex] = panel->FindGadget(name);
        std::snprintf(name, sizeof name, "CrossSlot%d", k + 1);
        s.cross[2 * k + rowIndex] = panel->FindGadget(name);
    }
    s.sdTick[side] = panel->FindGadget("SDTick");
    s.sdCross[side] = panel->FindGadget("SDCross");
    s.sdBg[1 + rowIndex] = panel->FindGadget("SDBg");
}

// Marks the kick of `side`: a tick for a goal, a cross for a miss.
void MarkKick(int side, bool scored, bool ends, bool suddenDeath)
{
    if (!suddenDeath) {
        // After ten regular kicks kickIndex is 10, one past the arrays, so this test keeps the
        // access inside them.
        if (s.kickIndex < PENALTY_KICKS) {
            SetHidden(s.tick[s.kickIndex], !scored);
            SetHidden(s.cross[s.kickIndex], scored);
        }
        if (!ends) {
            s.kickIndex++;
            s.kickCounter++;
        }
        return;
    }
    SetHidden(s.sdTick[side], !scored);
    SetHidden(s.sdCross[side], scored);
    // Only a complete pair starts the display time: counts 1, 3 and 5 leave sdStart alone, 2, 4
    // and 6 set it.
    if (++s.sdKicks % 2 == 0) {
        s.sdStart = NowMs();
        s.sdShown = 1;
    }
}

// Freezes the board: with ended set, Penalty_OnFrame takes no more results and leaves the last
// sudden-death marks up.
void End()
{
    s.ended = 1;
    ReleaseTimer();
}

void OnEnterItem(PanelItem *item) { Penalty_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Penalty_OnFrame(static_cast<Screen *>(item)); }
void OnClosedItem(PanelItem *item) { Penalty_OnClosed(static_cast<Screen *>(item)); }

} // namespace

void Penalty_SetKitFrames(int home, int away)
{
    const int v[2] = {home, away};
    for (int side = 0; side < 2; side++) {
        // 20 stays 20, 21 becomes 20 and 25 becomes 24; a negative value ends as 0.
        const int frame = v[side] > PENALTY_KIT_FRAME_SKIP ? v[side] - 1 : v[side];
        s.kitFrame[side] = frame < 0 ? 0 : frame;
    }
}

int Penalty_GetKitFrame(int side) { return side == 0 || side == 1 ? s.kitFrame[side] : 0; }

void Penalty_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = Penalty_InputFilter;
    screen->tickHandler = OnTick;
    screen->exitDoneHandler = OnClosedItem;
}

void Penalty_OnEnter(Screen *screen)
{
    if (!screen) return;
    const int result = ShootoutQuery_GetLastResult();
    // No result yet means a new shoot-out, so the flags of an earlier one are cleared and the
    // whole setup below runs.
    if (result == SHOOTOUTKICK_NONE) {
        s.entered = 0;
        s.ended = 0;
    } else if (s.entered) {
        return; // back on the board: the marks stay
    }
    s.kickIndex = 0;
    s.kickCounter = 0;
    s.sdKicks = 0;
    s.sdShown = 0;
    s.expected = PENALTY_SIDE_NONE;
    ReleaseTimer();
    // Without a timer NowMs stays at 0, and the sudden-death marks are then not hidden by time.
    s.timer = Timer_IsInitialised() ? Timer_Create() : nullptr;
    if (s.timer) Timer_Start(s.timer);
    s.entered = 1;

    Panel *title = screen->FindPanel("Title");
    Panel *rows[2] = {screen->FindPanel("Home"), screen->FindPanel("Away")};
    for (Panel *p : {title, rows[0], rows[1]})
        if (p) {
            p->skipNextOpen = 0;
            p->OpenTimed(PENALTY_FADE_RATE, 0.0f);
        }
    if (title) {
        SetText(title->FindGadget("NameText"), Language_GetString("PENALTY", LANGUAGE_FRONTEND));
        char name[16], number[PENALTY_NUMBER_CHARS];
        for (int k = 0; k < PENALTY_SLOTS; k++) {
            std::snprintf(name, sizeof name, "TextSlot%d", k + 1);
            std::snprintf(number, sizeof number, "%d", k + 1);
            // The number lives on the stack and changes with each turn of the loop, so the box
            // needs its own buffer.
            SetOwnedText(title->FindGadget(name), number);
        }
        s.sdText = title->FindGadget("SDTxt");
        // A missing text in both tables shows the "not found" text.
        SetText(s.sdText, Language_GetString("SD", LANGUAGE_FRONTEND));
        s.sdBg[0] = title->FindGadget("SDBg");
    } else {
        s.sdText = nullptr;
        s.sdBg[0] = nullptr;
    }
    const int first = FirstSide();
    FillRow(rows[0], first, 0);
    FillRow(rows[1], 1 - first, 1);

    if (result == SHOOTOUTKICK_NONE) {
        for (int i = 0; i < PENALTY_KICKS; i++) {
            if (s.tick[i]) {
                s.tick[i]->SetSprite(0, "Tick");
                s.tick[i]->SetHidden(true);
            }
            if (s.cross[i]) {
                s.cross[i]->SetSprite(0, "Cross");
                s.cross[i]->SetHidden(true);
            }
        }
        for (Gadget *g : s.sdBg) SetHidden(g, true);
        for (int side = 0; side < 2; side++) {
            SetHidden(s.sdTick[side], true);
            SetHidden(s.sdCross[side], true);
        }
        SetHidden(s.sdText, true);
    }
}

int Penalty_InputFilter(Screen *, int, int code) { return code == 5 ? 0 : 1; }

void Penalty_OnFrame(Screen *)
{
    if (!s.entered) return;
    const int result = ShootoutQuery_GetLastResult();
    // Worked out before any marking, so the tenth kick, seen while the counter is still 9, goes
    // into a regular slot.
    const bool suddenDeath = s.kickCounter >= PENALTY_KICKS && ShootoutQuery_IsOverAlt();
    // Until the first result the awarded team is read again each frame; after that the turn
    // alternates in the branches below.
    if (result == SHOOTOUTKICK_NONE) {
        const int team = SetPieceState_GetTeam();
        s.expected = team == 0 || team == 1 ? team : PENALTY_SIDE_NONE;
    }
    if (!s.ended) {
        if (s.expected == 1) {
            switch (result) {
            case SHOOTOUTKICK_SCORED_TEAM1:
            case SHOOTOUTKICK_MISSED_TEAM1:
                MarkKick(1, result == SHOOTOUTKICK_SCORED_TEAM1, false, suddenDeath);
                s.expected = 0;
                break;
            case SHOOTOUTKICK_DECIDED_TEAM1:
            case SHOOTOUTKICK_DECIDED_TEAM0:
                // The deciding result tells the winner, not the kicker: with side 1 kicking, a win
                // for team 1 is a goal and a win for team 0 a miss.
                MarkKick(1, result == SHOOTOUTKICK_DECIDED_TEAM1, true, suddenDeath);
                End();
                break;
            default: break; // the other side's results are not this kick's
            }
        } else if (s.expected == 0) {
            switch (result) {
            case SHOOTOUTKICK_SCORED_TEAM0:
            case SHOOTOUTKICK_MISSED_TEAM0:
                MarkKick(0, result == SHOOTOUTKICK_SCORED_TEAM0, false, suddenDeath);
                s.expected = 1;
                break;
            case SHOOTOUTKICK_DECIDED_TEAM0:
            case SHOOTOUTKICK_DECIDED_TEAM1:
                MarkKick(0, result == SHOOTOUTKICK_DECIDED_TEAM0, true, suddenDeath);
                End();
                break;
            default: break;
            }
        }
    }
    if (suddenDeath) {
        for (Gadget *g : s.sdBg) SetHidden(g, false);
        SetHidden(s.sdText, false);
        // ended must be tested before the time: End releases the timer, NowMs then gives 0, and
        // the unsigned subtraction would wrap to a huge value and hide the last marks.
        if (s.sdShown && !s.ended && NowMs() - s.sdStart > static_cast<uint64_t>(PENALTY_SD_SHOW_MS)) {
            for (int side = 0; side < 2; side++) {
                SetHidden(s.sdTick[side], true);
                SetHidden(s.sdCross[side], true);
            }
            s.sdShown = 0;
        }
    }
}

// Clearing entered stops Penalty_OnFrame and lets the next entry run its full setup.
void Penalty_OnClosed(Screen *)
{
    s.entered = 0;
    ReleaseTimer();
}

int Penalty_GetKickIndex() { return s.kickIndex; }
int Penalty_GetKickCounter() { return s.kickCounter; }
int Penalty_GetExpectedSide() { return s.expected; }
int Penalty_IsEnded() { return s.ended; }
int Penalty_HasTimer() { return s.timer != nullptr; }
