// The AI schedule: when the team AI's steps run. (So far the least form:
// events are noted only.)
#pragma once

// Hands an event to the AI schedule.
void AISchedule_PostEvent(int event);
