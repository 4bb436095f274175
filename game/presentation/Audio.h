// The game audio for its callers: sound-effect voices and banks, and the
// crowd and music streams.
#pragma once
#include "game/presentation/audio/Audio.h"
#include "game/presentation/audio/AudioStream.h"
