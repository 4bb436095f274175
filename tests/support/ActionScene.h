// A headless match scene for the action tests: a small animation bank
// written with the bank writer and parsed in memory, property rows for its
// slots, 22 men each with a character, a ball whose predicted path is
// rebuilt from a scripted launch, and seeded generators.
//
// Bank slots (times in animation milliseconds, 34 per tick at speed 100):
//   ACTIONBANK_STAND  340 ms, no motion
//   ACTIONBANK_STEP   340 ms, 0.6 m ahead
//   ACTIONBANK_TURN   340 ms, 0.3 m ahead, heading +0.5 rad
//   ACTIONBANK_KICK   408 ms, 0.4 m ahead; ball track with two contacts
//                     (first at 170 ms, second at 272 ms)
//   ACTIONBANK_KICK8  the kick with property 8 (its track is no contact)
//   ACTIONBANK_TIMED  the step with property 30 (contact-timed)
//   ACTIONBANK_FLAG3, ACTIONBANK_FLAG4: the stand with property 3 or 4
//   ACTIONBANK_RATE   the step with property 78, rate (property 79) 2
//   ACTIONBANK_KICK1  the kick with both contacts at 170 ms
// Both kicks carry the contact properties 5 and 6.
// Move ACTIONBANK_MOVE_BASE + slot plays the slot's animation; the move of
// ACTIONBANK_MIRROR_MOVE plays the turn step mirrored (the turn step has
// property 99).
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;
struct BallState;

enum ActionBankSlot {
    ACTIONBANK_STAND = 0,
    ACTIONBANK_STEP = 1,
    ACTIONBANK_TURN = 2,
    ACTIONBANK_KICK = 3,
    ACTIONBANK_KICK8 = 4,
    ACTIONBANK_TIMED = 5,
    ACTIONBANK_FLAG3 = 6,
    ACTIONBANK_FLAG4 = 7,
    ACTIONBANK_RATE = 8,
    ACTIONBANK_KICK1 = 9,
    ACTIONBANK_SLOTS = 10,
};
constexpr int ACTIONBANK_MOVE_BASE = 100;
constexpr int ACTIONBANK_MIRROR_MOVE = 99;

// The bank alone (the engine started for it), for tests that need
// animations with properties but not the scene.
struct ActionBank {
    // defaultData: the match set the build generates (bin/data) in place of
    // the small bank; a test fails when the build did not make it.
    explicit ActionBank(bool defaultData = false);
    ~ActionBank();
    ActionBank(const ActionBank &) = delete;
    ActionBank &operator=(const ActionBank &) = delete;
    // The animation id that plays a slot of the bank.
    static int Anim(int slot);
    // Gives a slot's animation a flag property (or takes it away).
    static void SetProperty(int slot, int property, bool on = true);
    // Every kick move (the kick table's, the strikes and the lead-in) plays
    // the slot's animation.
    static void RouteKicks(int slot);
    bool loaded = false;
    bool defaultData = false;
};

struct ActionScene {
    explicit ActionScene(bool defaultData = false);
    ~ActionScene();
    ActionScene(const ActionScene &) = delete;
    ActionScene &operator=(const ActionScene &) = delete;

    static int Anim(int slot) { return ActionBank::Anim(slot); }
    // The move that plays it.
    static int Move(int slot) { return ACTIONBANK_MOVE_BASE + slot; }
    static Footballer *Man(int team, int slot);
    static BallState *Ball();
    // Places the ball and launches it, then rebuilds the predicted path.
    static void LaunchBall(const Vector4 &position, const Vector4 &velocity);
    // Puts the man at a spot facing a heading.
    static void Place(Footballer *f, float x, float z, float heading);
    // One match frame for the man: frame reset, executor, animation step.
    static void Frame(Footballer *f);
    // The match's animation step for the man: his Man placed, updated, and
    // the root motion taken back.
    static void AnimStep(Footballer *f);
    // Starts the animations of an action handed to the footballer.
    static void PlaceMan(Footballer *f);
    ActionBank bank;
};
