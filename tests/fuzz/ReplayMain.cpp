// Replays every file of the folders (or the files) named on the command line through the harness
// once, for builds without libFuzzer: the seeds and the inputs that once broke something.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
    int played = 0;
    for (int a = 1; a < argc; ++a)
    {
        const juce::File place (juce::File::getCurrentWorkingDirectory().getChildFile (argv[a]));
        auto files = place.isDirectory() ? place.findChildFiles (juce::File::findFiles, true) : juce::Array { place };
        files.sort();
        for (const auto& file : files)
        {
            juce::MemoryBlock bytes;
            if (! file.loadFileAsData (bytes))
            {
                std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            ++played;
        }
    }
    std::printf ("%d inputs replayed\n", played);
    return played > 0 ? 0 : 1;
}
