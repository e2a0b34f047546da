#pragma once

#include "bank/BirdRecording.h"

// The loop of a recording, from its audio and sample rate.
RecordingLoop analyzeLoop (const BirdRecording& recording);
