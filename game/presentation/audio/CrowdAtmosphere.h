// The crowd atmosphere's cued reactions. Until the crowd atmosphere is
// built, a cued clip plays nothing.
#pragma once

// Crowd clip rows a cue may name.
constexpr int CROWDATMOS_CLIP_ROWS = 46;

// Plays the crowd clip of that row (0..45); other rows play nothing.
void CrowdAtmosphere_PlayClipByIndex(int row);
