#include "processor/BirdsProcessor.h"

// Voices. (Interim: no loop analysis yet.)

BirdsProcessor::Loop BirdsProcessor::analyzeLoop (const BirdRecording&) { return {}; }
