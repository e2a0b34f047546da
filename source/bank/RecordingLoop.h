#pragma once

// The region a held note sustains on, found once per recording when it is decoded (LoopAnalysis): from
// just before the call begins to just after it ends, with an equal-power crossfade across the seam. It
// belongs to the recording, so every instance of the process shares it as it shares the audio.
struct RecordingLoop
{
    int start = 0;
    int end = 0;       // where playback wraps; at most the recording's last frame
    int crossfade = 0; // frames; 0 means a plain jump
};
