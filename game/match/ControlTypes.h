// Codes of the human controls that the actions and the match pass up
// through their hooks: the aftertouch kinds, the reasons a man is kept out
// of automatic selection, the main pad buttons and the rumble kinds. They
// live here, below both callers and owners.
#pragma once

// What opened an aftertouch window.
enum AftertouchKind {
    AFTERTOUCH_NONE = 0,
    AFTERTOUCH_KICK = 1,
    AFTERTOUCH_VOLLEY_DEFLECT = 2, // volley or header deflection
    AFTERTOUCH_TACKLE_DEFLECT = 3, // slide tackle or tackle deflection
    AFTERTOUCH_DIRECT_FREE_KICK = 4,
    AFTERTOUCH_SET_PIECE = 5,
};
enum AftertouchDeflectKind { AFTERTOUCH_DEFLECT_SLIDE = 0, AFTERTOUCH_DEFLECT_TACKLE = 1 };

// Why a man is kept out of automatic selection.
enum SelectionDisallowReason {
    SELECTION_DISALLOW_BEEN_SLIDE_TACKLED = 0,
    SELECTION_DISALLOW_DONE_SLIDE_TACKLE = 1,
    SELECTION_DISALLOW_KICKED_BALL = 2,
    SELECTION_DISALLOW_PASSED = 3,
    SELECTION_DISALLOW_BEEN_TACKLED = 4,
    SELECTION_DISALLOW_HEAD_OR_VOLLEY = 5,
    SELECTION_DISALLOW_PASSED_OVER = 6, // the next candidate was asked for
    SELECTION_DISALLOW_CHIPPED = 7,
    SELECTION_DISALLOW_FREE_KICK_TAKER = 8,
};

// The four main buttons among a controller's action slots (0 to 3 are the
// digital directions). At a set piece the shoot button charges the long
// kick, the pass button takes the short one, the alternative button the
// third kick; at a penalty each of them picks the defending keeper's dive.
enum PadButton {
    PAD_BUTTON_FOURTH = 4, // the computer's quick pass; at a penalty the keeper's dive only
    PAD_BUTTON_SHOOT = 5,
    PAD_BUTTON_PASS = 6,
    PAD_BUTTON_ALTERNATIVE = 7,
    PAD_BUTTON_CAREER_FOCUS = 8,     // toggles the career player's focus
    PAD_BUTTON_CALL_FOR_BALL = 10,   // pressed: call for the ball; held: the variant of a pass or shot
    PAD_BUTTON_SPRINT = 11,
    PAD_BUTTON_ABOUT_TO_PLAY = 12,
    PAD_BUTTON_RESTART_SWITCH = 13,  // the set-piece restart switch; held in open play: the run variant
};

// Rumble kinds as the controllers define them: 1 lasts 4000 ms; 2 and 3
// 60 ms, 4 and 5 90 ms, 6 and 7 140 ms, the odd ones strong.
enum PadRumbleKind {
    RUMBLE_LONG = 1,
    RUMBLE_SHORT_WEAK = 2,
    RUMBLE_SHORT_STRONG = 3,
    RUMBLE_MEDIUM_WEAK = 4,
    RUMBLE_MEDIUM_STRONG = 5,
    RUMBLE_LONG_WEAK = 6,
    RUMBLE_LONG_STRONG = 7,
};
