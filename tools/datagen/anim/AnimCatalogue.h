// The role catalogue of the default animation set: for every match
// animation id and front-end id its procedural family and parameters, and
// for every move the animation it plays. The bank files, the ball tracks,
// the facing tracks and the property rows are all built from it.
#pragma once
#include <cstdint>
#include <vector>

enum AnimFamily : int {
    FAM_STAND,      // standing still, the default pose
    FAM_IDLE,       // shifting weight on the spot
    FAM_RUN,        // locomotion cycle, foot-down end pose
    FAM_STEP,       // one step in a direction
    FAM_TURN,       // turn on the spot or turning run
    FAM_RECEIVE,    // receive or trap: ball arrives at the foot
    FAM_KICK,       // pass, shot or cross: ball leaves the foot
    FAM_HEADER,     // jump and head the ball
    FAM_THROWIN,    // throw from above the head
    FAM_TACKLE,     // sliding or standing tackle
    FAM_FALL,       // knocked over
    FAM_GETUP,      // back on the feet
    FAM_GK_SAVE,    // keeper save: dive or reach to a point
    FAM_GK_MOVE,    // keeper shuffle, set, crouch, rush
    FAM_GK_DISTRIB, // keeper throw or kick from the hands
    FAM_REACT,      // wall, set-piece stand, appeal, reaction
    FAM_CELEBRATE,  // celebration
    FAM_SHIELD,     // shielding duel: the ball man's stance, the challenger's contest
    FAM_COUNT
};

struct AnimRole {
    int id;
    AnimFamily family;
    float forward;  // root travel along the facing, centimetres
    float side;     // root travel to the side (bank x), centimetres
    float turn;     // radians, positive anticlockwise seen from above
    int length;     // milliseconds
    int contact;    // ball contact time in milliseconds, 0 none
    float ballX, ballY, ballZ; // ball at the contact, centimetres from the root (bank axes)
    int window;     // 1: raise window around the contact (jumps, high saves)
    int holds;      // 1: the ball stays with the man after the contact (catch, trap)
    int playMode;   // property 2
    int side22;     // property 22
    int end23;      // property 23 of a keeper move: the foot it ends on
    int followUp;   // 1: a keyed save's hold, 2: its parry
    int variant;    // varies the limb motion between like animations
    int touch;      // 1: a dribble touch: the foot meets the ball once and pushes it on
    int jumpPeak;   // a jump without the ball: its highest point in ms (raise window around it), 0 none
};

// Where the ball tracks are measured from: the root stands this far above
// the ground at rest (the game adds it to the root when it measures the
// contacts), and a jump's lift raises it further at the contact.
constexpr float ANIMCAT_ROOT_HEIGHT = 100.0f; // centimetres
constexpr float ANIMCAT_JUMP_LIFT = 35.0f;    // centimetres at the contact
// The ball's centre lying on the ground.
constexpr float ANIMCAT_BALL_ON_GROUND = 11.0f; // centimetres

struct AnimMove {
    int animId;
    int mirrored;
};

// The role of a match animation id (ids without a slot still answer).
AnimRole AnimCatalogue_MatchRole(int id);
// The role of front-end animation slot 0..41.
AnimRole AnimCatalogue_FrontEndRole(int slot);
// The 1453 moves; move 1452 stands for no animation (-1).
std::vector<AnimMove> AnimCatalogue_Moves();
// The animations the slide moves (521..532) play, in move order; they carry
// the slide's properties 30 and 21.
std::vector<int> AnimCatalogue_SlideAnims();
// The shielding duel's move families, each six moves from its first move
// in bearing-band pairs (the negative band plays the animation, the positive
// band the same one mirrored).
enum AnimShieldFamily : int {
    ANIMSHIELD_CONTEST,   // 1230..1235: the challenger's push at the ball man (contest lost or none)
    ANIMSHIELD_HELD,      // 1236..1241: held off
    ANIMSHIELD_HELD_END,  // 1242..1247: settling after being held off
    ANIMSHIELD_ROUND,     // 1248..1253: getting round the ball man
    ANIMSHIELD_ROUND_END, // 1254..1259: running on after getting round
    ANIMSHIELD_STANCE,    // 1260..1265: the ball man turning his back
    ANIMSHIELD_FAMILIES
};
constexpr int ANIMSHIELD_FIRST_MOVE = 1230;
// The animations of each family by band pair (small, middle, large bearing).
extern const int kAnimCatalogueShieldAnims[ANIMSHIELD_FAMILIES][3];
// The family of a shielding animation id, -1 for any other id.
int AnimCatalogue_ShieldFamily(int id);
// Whether an id is one of the recovery animations (after a slide, a header
// or being slid on).
bool AnimCatalogue_IsRecovery(int id);
// The ids that must carry property 4, and the keeper's save list.
extern const int kAnimCatalogueProperty4[7];
extern const int kAnimCatalogueSaves[56];
// The keyed saves' hold follow-ups, then their parry follow-ups (31 each).
extern const int kAnimCatalogueSaveFollowUps[62];
// The keeper's smothers of a ball rolling past him.
extern const int kAnimCatalogueSmothers[2];
// The keeper's ball-in-hands animations (standing, walking, restless): the
// moves 1021, 1033 and 1089 play them; they alone carry property 55.
extern const int kAnimCatalogueBallInHands[3];
// The ball-meeting runs (the plain one and the sprint, moves 584 and 574)
// and the standing meeting (move 580): a man sent to a ball runs onto it
// (or waits for it where he stands), meets it at the foot early in the
// animation and keeps it to its end.
extern const int kAnimCatalogueMeetingRuns[3];
// The keeper move table's keyed entries: stances and moves save execution
// re-selects while they play.
extern const int kAnimCatalogueKeeperKeyedMoves[15];
