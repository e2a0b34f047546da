// What the built module shows a host's dynamic linker: its three entry points and nothing else.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (ExportedSymbols, theModuleExportsOnlyItsEntryPoints)
{
    const juce::File library = juce::File (BIRDS_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Zorvel Birds.so");
    ASSERT_TRUE (library.existsAsFile()) << library.getFullPathName();

    juce::ChildProcess nm;
    ASSERT_TRUE (nm.start (juce::StringArray { "nm", "-D", "--defined-only", library.getFullPathName() }));
    const auto listing = nm.readAllProcessOutput();
    ASSERT_EQ (nm.getExitCode(), 0u) << listing;

    juce::StringArray names;
    for (auto& line : juce::StringArray::fromLines (listing))
        if (line.trim().isNotEmpty())
            names.add (line.fromLastOccurrenceOf (" ", false, false));
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (" "), "GetPluginFactory ModuleEntry ModuleExit");
}
