#pragma once

// Writing a file the user named without ever losing one: the output may not be one of the inputs
// (compared as resolved paths, links followed), and the new file is written beside its target under
// a temporary name and renamed into place, the temporary file removed on an error and on SIGINT,
// SIGTERM and SIGHUP alike.

#include <juce_core/juce_core.h>

#include <functional>

namespace banktool
{
// Throws BankError when `output` is, resolved, one of `inputs` (or a folder), naming both.
void refuseOverwritingInputs (const juce::File& output, const juce::Array<juce::File>& inputs);

// Writes `target` through `write`, which gets the stream of a temporary file in the target's folder.
// Throws BankError (naming `target`) when the folder is missing, the stream fails or the rename does.
void writeThroughTemporary (const juce::File& target, const std::function<void (juce::FileOutputStream&)>& write);

// The temporary file writeThroughTemporary would use now (for tests), or an empty file name.
juce::File currentTemporary();
} // namespace banktool
