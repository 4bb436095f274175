// The in-play screen (HUD state 1): fourteen panels switched by a bit mask
// each frame (score bar, team information, radar, player indicators, ...),
// plus the player indicators' geometry and the initials labels that run in
// every match, HUD shown or not.
#pragma once
#include <cstdint>

constexpr int HUD_PANELS = 14;
enum HudPanel {
    HUD_PANEL_SCORE = 0,
    HUD_PANEL_TEAM = 1,
    HUD_PANEL_RADAR2 = 2,
    HUD_PANEL_RADAR = 3,
    HUD_PANEL_INDICATORS = 4,
    HUD_PANEL_SHOOTOUT = 5,
    HUD_PANEL_SUBSTITUTION = 6,
    HUD_PANEL_FEATURED = 7,
    HUD_PANEL_AIMING = 8,
    HUD_PANEL_STATISTICS = 9,
    HUD_PANEL_LAYER28 = 10,
    HUD_PANEL_LANDING = 11,
    HUD_PANEL_LATEST_SCORES = 12,
    HUD_PANEL_CONTROL_MODE = 13,
};
// The display options (settings words) that keep panels.
struct HudDisplayOptions {
    int radar;       // word 8: panels 2 and 3
    int teamInfo;    // word 12: panel 1
    int scoreBar;    // word 16: panel 0
    int latestScores; // word 24: panel 12
};
// The panels of a state-1 variant after the display options; panels 2 and
// 10 are never among them.
uint32_t Hud_PanelMask(int variant, int careerOnPitch, const HudDisplayOptions *options);
// This frame's mask from the HUD's variant and the settings record.
uint32_t Hud_GetPanelMask();
// The mask the panels last switched to.
uint32_t Hud_GetShownPanels();

// The state-1 screen's descriptor entries.
void HudPanels_Create();
void HudPanels_Destroy(void (*onDone)());
void HudPanels_Update();
// Switches the panels to `mask`: a newly set panel is shown, a cleared one
// hidden, and every panel in the mask updated, all in panel order.
void HudPanels_SwitchTo(uint32_t mask);

// At the match build: panel 12's four trigger minutes (14, 29, 59, 74, each
// plus 0..5 at random).
void Hud_InitPanels();
int Hud_GetLatestScoresTrigger(int n);

// ---- player indicators ---------------------------------------------------------
enum HudEdge {
    HUD_EDGE_ON_SCREEN = 0,
    HUD_EDGE_LEFT = 1,
    HUD_EDGE_RIGHT = 2,
    HUD_EDGE_TOP = 3,
    HUD_EDGE_BOTTOM = 4,
    HUD_EDGE_NONE = 5,
};
constexpr int HUD_PORTS = 4;
struct HudPlayerIndicator {
    int edge;
    int variant;
    float x, y;
};
// Places a projected point (x, y, view depth z): x mirrored behind the
// camera, clamped to the safe area's x (left, right), then its y (top,
// bottom, which win).
void Hud_PlaceIndicator(float x, float y, float depth, HudPlayerIndicator *out);
// Every port's indicator for this frame.
void Hud_UpdatePlayerIndicators();
const HudPlayerIndicator *Hud_GetPlayerIndicator(int port);
// Where a port's initials are centred for its indicator's edge state.
void Hud_LabelPosition(const HudPlayerIndicator *indicator, float *outX, float *outY);
// The colour of an initials label: the pad's indicator colour, or
// 0xC800C800 for a footballer no pad controls.
constexpr uint32_t HUD_UNCONTROLLED_LABEL = 0xC800C800u;
// The initials over every controlled footballer (every frame, every match).
void Hud_DrawPlayerLabels();

// ---- shoot-out tally ---------------------------------------------------------------
constexpr int HUD_TALLY_COLUMNS = 6;
enum HudTallyMarker { HUD_TALLY_NOT_TAKEN = 0, HUD_TALLY_SCORED = 1, HUD_TALLY_MISSED = 2 };
// The marker of a team's kick in a column (0..5) from that kick's result
// (HudTallyMarker). In the sixth column the marker reads not taken for both
// teams when they have taken equally many kicks (unless the shoot-out's
// state flag is set), else for the team that has taken fewer.
int Hud_TallyMarker(int team, int column, int result, const int kicksTaken[2], int stateFlag);

// Panel 7: fills the featured-player caption from a record: nothing without
// a surname or with a number of 0 or less; a booked man's number in colour
// 37, otherwise the icon layer 25 pixels lower; the injury icons only for an
// injured man.
struct HudFeaturedPlayer;
void HudPanels_SetFeatured(const HudFeaturedPlayer *p);

// Panel 8: the aiming marker's top-left for an aim point (0..1 each) in the
// frame's rectangle, centred on the point.
void Hud_AimMarkerPosition(float ax, float ay, float left, float right, float top, float bottom, float markerWidth,
                           float markerHeight, float *outX, float *outY);

// Panel 9: which comparison a presentation scene shows (scenes 3 and 17
// after minute 10 the possession, scene 4 the corners once there are two),
// with its two values.
enum HudStatsChoice { HUD_STATS_NONE = 0, HUD_STATS_POSSESSION = 1, HUD_STATS_CORNERS = 2 };
enum { HUD_PSCENE_STATS_A = 3, HUD_PSCENE_CORNERS = 4, HUD_PSCENE_STATS_B = 17 };
int Hud_StatisticsChoice(int scene, int minute, const int possession[2], const int corners[2], int *outA, int *outB);

// Panel 13: a change of the career player's focus mode shows "TEAM" (0) or
// "PLAYER" (1) and fades it in; 150 updates later it fades out.
void HudPanels_UpdateControlMode(int focusMode);
int HudPanels_IsControlCaptionUp();

// Panel 11's conditions: the predicted path bounces, the ball is above
// 1 m, it has not bounced since the kick, the kick was not flagged, no
// keeper holds it, the presentation's scene 18 is not running and no set
// piece is in progress.
struct HudLandingSituation {
    int hasBounce;
    float ballHeight;
    int bouncedSinceKick;
    int kickFlagged;
    int keeperHolding;
    int scene; // the presentation scene running, -1 none
    int setPiece;
};
int Hud_LandingMarkerShows(const HudLandingSituation *s);
// Panel 11: the ball's landing marker on the pitch (from the opaque pass).
void Hud_RenderLandingMarker();
