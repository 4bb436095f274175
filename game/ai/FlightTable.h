// A table of simulated ball flights, built once at match init, through which
// the interception extrapolates the ball beyond the end of the predicted
// path: for classes of horizontal speed, vertical speed and spin, the
// horizontal distance and the height that the ball has covered after each of
// nine sample times.
//
// Speeds are metres per frame and spins radians per frame, both divided by
// the frame scale before they are classed, so the classes mean the same
// flight at any frame time; times are simulation frames.
#pragma once

constexpr int FLIGHT_SPEED_CLASSES = 3;
constexpr int FLIGHT_RISE_CLASSES = 3;
constexpr int FLIGHT_SPIN_CLASSES = 5;
constexpr int FLIGHT_SAMPLES = 9;

struct FlightSample {
    float distance; // along the launch direction, metres
    float height;   // above the launch height, metres
};

struct FlightTable {
    FlightSample samples[FLIGHT_SPEED_CLASSES][FLIGHT_RISE_CLASSES][FLIGHT_SPIN_CLASSES][FLIGHT_SAMPLES];
};

// Launches a simulation ball (no events, no guide) for every class triple
// at the middle of its classes and steps it frame by frame, keeping each
// sample frame's distance and height; a ball that comes to rest early
// repeats its resting values. Uses the frame time in force. Without the
// math library nothing is built.
void FlightTable_Build();
// 1 once the table has been built.
int FlightTable_IsBuilt();
const FlightTable *FlightTable_Get();

// The frame of sample k (0..8): floor(k x 255 / 9 + 1), so 1, 29, 57, ...,
// 227; -1 outside.
int FlightTable_SampleFrame(int k);
// The launch values of the classes (metres or radians per frame at the frame
// time in force).
float FlightTable_ClassSpeed(int speedClass);
float FlightTable_ClassRise(int riseClass);
float FlightTable_ClassSpin(int spinClass);
// The classes of a flight (values per frame, already divided by the frame
// scale): speed 0.001..1.0 and rise 0.001..0.3 in three classes each, spin
// 0..0.02 rounded into five; out-of-range values take the end classes.
int FlightTable_SpeedClass(float speed);
int FlightTable_RiseClass(float rise);
int FlightTable_SpinClass(float spin);
// The sample nearest to a time in frames (0..8).
int FlightTable_TimeSample(float frames);

// Distance and height after `frames` frames of a ball launched with the
// given horizontal speed, upward speed and spin (per frame at the frame time
// in force, not negative): the classes' sample nearest the time, moved
// linearly towards the neighbouring sample by the time's distance from it
// over the sample spacing. Before the first sample the values shrink to 0 at
// frame 0; after the last they go on along the last two samples' slope.
// Both 0 while the table has not been built.
void FlightTable_Lookup(float speed, float rise, float spin, float frames, float *outDistance, float *outHeight);
