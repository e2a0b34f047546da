// The VST3 SDK's preset-file support (and what it stands on), compiled for the app's .vstpreset files:
// the plug-ins carry the SDK inside their VST3 client, the tools take it from the framework's hosting,
// and the app has neither.

#include <juce_audio_processors/juce_audio_processors.h>

#include <juce_audio_processors/format_types/juce_VST3Headers.h>
