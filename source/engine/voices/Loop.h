#pragma once

#include "bank/BirdRecording.h"

namespace birdsEngine
{
// The region a held note sustains on, found once per recording: from just before the call begins
// to just after it ends, with an equal-power crossfade across the seam.
struct Loop
{
    int start = 0;
    int end = 0;       // where playback wraps; at most the recording's last frame
    int crossfade = 0; // frames; 0 means a plain jump
};

Loop analyzeLoop (const BirdRecording& recording);
} // namespace birdsEngine
