// The animation property numbers: flags and values of every animation's
// row in the property table and the properties of the game's moves. The
// table lives with the animation bank; the numbers sit here because the
// footballer's own rules ask for them too.
#pragma once

// Property numbers. Flag properties are bits of an animation's row; value
// properties are words of the row; move properties come from the move list.
// Where the game gives a property no meaning of its own, the name says who
// reads it.
enum AnimProperty : int {
    ANIMPROP_MOVE_ANIM = 0,             // move: the animation the move plays
    ANIMPROP_MOVE_MIRRORED = 1,         // move: plays its animation mirrored
    ANIMPROP_PLAY_MODE = 2,             // value: play mode when it starts a plan
    ANIMPROP_INTERRUPTIBLE = 3,         // may be left at once for a receive or a cut-in
    ANIMPROP_LEAVE_AT_ONCE = 4,         // may be left at once (start mode 1)
    ANIMPROP_BALL_CONTACT = 5,
    ANIMPROP_CLEARS_TOUCH = 6,          // a ball contact that clears the touch state when it starts
    ANIMPROP_BALL_CONTROL = 7,          // tested when the man asks for ball control
    ANIMPROP_NOT_A_CONTACT = 8,         // a ball track that is no contact: a plain entry in chains
    ANIMPROP_LOCOMOTION_A = 9,          // the three locomotion (running step) classes
    ANIMPROP_LOCOMOTION_B = 10,
    ANIMPROP_LOCOMOTION_C = 11,
    ANIMPROP_TURN_CLASS_A = 12,         // further classes of the turn tables
    ANIMPROP_ENDS_TURN_SPRINT = 13,     // a step that completes a turn, sprint kind
    ANIMPROP_ENDS_TURN = 14,            // a step that completes a turn
    ANIMPROP_TURN_CLASS_B = 15,
    ANIMPROP_SETTLE_PAIR_A = 16,        // which settle pair ends the animation
    ANIMPROP_SETTLE_PAIR_B = 17,
    ANIMPROP_SETTLE_PAIR_C = 18,
    ANIMPROP_TRAP_CLASS = 19,           // locomotion choice and trap classification
    ANIMPROP_RECOVERY_CLASS = 20,       // read when a recovery is classified
    ANIMPROP_BUSY = 21,                 // the man is busy with it
    ANIMPROP_KEEPER_CLASS = 22,         // value 0..2, read by the keeper
    ANIMPROP_RECEPTION_CLASS = 23,      // value 0..2: trap and save classes
    ANIMPROP_QUICK_START = 25,          // starts at once after an animation without it
    ANIMPROP_MOVE_DIRECTION = 27,       // value: direction code of the movement
    ANIMPROP_SECOND_DIRECTION = 28,     // value: direction code read by ball play
    ANIMPROP_CONTACT_TIMED = 30,        // stretched to its contact in a chain
    ANIMPROP_LEAVE_AT_ONCE_ALT = 36,    // as LEAVE_AT_ONCE for the start mode; a duel's challenger run
    ANIMPROP_NO_IDLE_SETTLE = 38,       // an idle ends with a turn, not a settle
    ANIMPROP_SHOT = 40,                 // shot computation and the keeper
    ANIMPROP_FOOT_CLASS = 41,           // foot or stance class of kicks and turns
    ANIMPROP_LOOSE_DRIBBLE = 42,        // the holder runs with the ball loose
    ANIMPROP_SHOT_AIM_ADJUST = 43,
    ANIMPROP_AI_CHAIN = 44,             // read by the player AI's chain choice
    ANIMPROP_HOLDING_STANCE = 45,       // on-ball stance: evaluation, shielding, keeper
    ANIMPROP_COLLISION = 46,            // the man's collision flag
    ANIMPROP_COLLISION_B = 47,          // read together with ANIMPROP_COLLISION
    ANIMPROP_NO_OFFSIDE_STEP = 48,      // locomotion: no offside step out of it
    ANIMPROP_NO_DRIBBLE_TURN = 49,      // a dribble in it needs no dribble turn
    ANIMPROP_OPTION_REACH = 50,         // an option-like animation with reach records
    ANIMPROP_BUSY_ALT = 51,            // resets the keeper plan like ANIMPROP_BUSY; ends the aftertouch
    ANIMPROP_KEEPER_RECOVERY = 55,
    ANIMPROP_KEEPER_SAVE_SIDE = 56,     // save zone flags and side marker
    ANIMPROP_KEEPER_HOLDS = 57,         // keeper distribution, planning and post-save; gains control
    ANIMPROP_SHOOTING = 58,             // an opponent is shooting
    ANIMPROP_SAVE_RELEASE_BOUND = 59,   // saves that bound the ball-path release
    ANIMPROP_SAVE_ZONE_A = 60,
    ANIMPROP_SAVE_ZONE_B = 61,
    ANIMPROP_KEEPER_SAVE = 62,          // the keeper's save animations
    ANIMPROP_SAVE_CAPTION_A = 66,       // conditions of the keeper save captions
    ANIMPROP_SAVE_CAPTION_B = 67,
    ANIMPROP_SAVE_CAPTION_C = 68,
    ANIMPROP_SAVE_CAPTION_D = 69,
    ANIMPROP_SAVE_CAPTION_E = 70,
    ANIMPROP_SAVE_CAPTION_F = 71,
    ANIMPROP_SAVE_CAPTION_G = 72,
    ANIMPROP_SAVE_CAPTION_H = 73,
    ANIMPROP_SAVE_CAPTION_I = 74,
    ANIMPROP_SAVE_CAPTION_J = 75,
    ANIMPROP_KEEPER_PLAN_HOLDER = 76,   // the ball holder's animation, for keeper planning
    ANIMPROP_SAVE_NOT_RAISED = 77,      // a keyed save without it may be raised
    ANIMPROP_FIXED_RATE = 78,
    ANIMPROP_FIXED_RATE_VALUE = 79,     // value: the rate its length is divided by
    ANIMPROP_STEP_SCALE = 80,
    ANIMPROP_STEP_SCALE_VALUE = 81,     // value: distance scale of the step tables
    ANIMPROP_SETTLE_IN_PLACE = 83,      // a settle that must not move
    ANIMPROP_NO_ENERGY_DRAIN = 84,      // value: no sprint-energy drain while not 0
    ANIMPROP_FREE_BALL_HEIGHT = 85,     // its contact does not hold the ball's height
    ANIMPROP_MOVE_WORD_A = 86,          // move values nobody asks for
    ANIMPROP_MOVE_WORD_B = 87,
    ANIMPROP_MOVE_DRIBBLE_KICK_A = 88,  // move flags from here on
    ANIMPROP_MOVE_FLAG_89 = 89,         // move flags nobody asks for
    ANIMPROP_MOVE_FLAG_90 = 90,
    ANIMPROP_MOVE_FLAG_91 = 91,
    ANIMPROP_MOVE_SPRINT_PACED = 92,    // length divided by the sprint pace
    ANIMPROP_MOVE_DRIBBLE_KICK_B = 93,
    ANIMPROP_MOVE_KICKED_TOUCH_ONLY = 94,
    ANIMPROP_MOVE_OWN_KICK_SETUP = 95,
    ANIMPROP_MOVE_SCALED_STEP = 96,     // receive step scaled by the man's movement scales
    ANIMPROP_MOVE_KICKED_DRIBBLE = 97,
    ANIMPROP_MOVE_KEEPS_TURN = 98,      // receive step keeps the residual turn
    ANIMPROP_MIRROR_RULE = 99,          // with ANIMPROP_MOVE_MIRRORED when a move starts
    ANIMPROP_IN_CHALLENGE = 100,        // with ANIMPROP_CONTACT_TIMED: the man is in a challenge
    ANIMPROP_NOT_CONTACT_TIMED = 101,   // cancels ANIMPROP_CONTACT_TIMED
};
