#include "BankInstall.h"

#include "BankCheck.h"
#include "BankError.h"
#include "SafeOutput.h"
#include "bank/BirdBank.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace banktool
{
namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    throw BankError (message.toStdString());
}

// The framework's LV2 client answers this extension with a function that writes the bundle's Turtle
// files, as its own helper program asks it to.
constexpr const char* turtleRecallUri = "https://lv2-extensions.juce.com/turtle_recall";

struct TurtleRecall
{
    int (*doRecall) (const char*);
};

struct Lv2Descriptor
{
    const char* uri;
    void* instantiate;
    void* connectPort;
    void* activate;
    void* run;
    void* deactivate;
    void* cleanup;
    const void* (*extensionData) (const char* uri);
};

juce::File lv2Library (const juce::File& bundle)
{
    const auto libraries = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
    if (libraries.size() != 1)
        fail (bundle.getFullPathName() + ": not an LV2 bundle of Zorvel Birds (it should hold one library)");
    return libraries.getFirst();
}

void copyInto (const juce::File& bank, const juce::File& folder, bool clean,
               const std::function<void (const juce::String&)>& say)
{
    const auto target = folder.getChildFile (BirdBank::fileName);
    // Another bank beside the one the plug-in reads is one a user takes for the one playing.
    for (const auto& other : folder.findChildFiles (juce::File::findFiles, false, "*.bank"))
    {
        if (other.getFileName() == BirdBank::fileName)
            continue;
        if (! clean)
            fail (other.getFullPathName() + ": another bank beside \"" + BirdBank::fileName
                  + "\"; the plug-in never reads it. Move it away, or run again with --clean to delete it");
        if (! other.deleteFile())
            fail (other.getFullPathName() + ": cannot delete it");
        say ("Deleted " + other.getFullPathName());
    }
    if (target.exists() && target.getLinkedTarget() == bank.getLinkedTarget())
    {
        say ("Already in place: " + target.getFullPathName());
        return;
    }
    refuseOverwritingInputs (target, { bank });
    writeThroughTemporary (target, [&] (juce::FileOutputStream& out) {
        juce::FileInputStream in (bank);
        if (! in.openedOk() || out.writeFromInputStream (in, -1) != bank.getSize())
            fail (bank.getFullPathName() + ": cannot copy it to " + target.getFullPathName());
    });
    say ("Installed " + target.getFullPathName());
}
} // namespace

InstallPlaces installedPlaces()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    InstallPlaces places;
    places.vst3 = home.getChildFile (".vst3/Zorvel Birds.vst3");
    places.lv2 = home.getChildFile (".lv2/Zorvel Birds.lv2");
    places.app = home.getChildFile (".local/lib/zorvel-birds");
    return places;
}

void describeLv2Bundle (const juce::File& bundle)
{
    const auto library = lv2Library (bundle);
    // In a process of its own: the library brings its own copy of the framework and runs its own
    // start-up, which this program does not need to share.
    const auto path = library.getFullPathName().toStdString();
    const pid_t child = fork();
    if (child < 0)
        fail ("cannot start the description of " + bundle.getFullPathName());
    if (child == 0)
    {
        void* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            std::fprintf (stderr, "%s\n", dlerror());
            _exit (2);
        }
        using Entry = const Lv2Descriptor* (*) (uint32_t);
        auto entry = reinterpret_cast<Entry> (dlsym (handle, "lv2_descriptor"));
        const auto* descriptor = entry != nullptr ? entry (0) : nullptr;
        const auto* recall = descriptor != nullptr && descriptor->extensionData != nullptr
                                 ? static_cast<const TurtleRecall*> (descriptor->extensionData (turtleRecallUri))
                                 : nullptr;
        _exit (recall != nullptr && recall->doRecall (path.c_str()) == 0 ? 0 : 3);
    }
    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {}
    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        fail (bundle.getFullPathName() + ": could not write the LV2 description of the species list again");
}

void installBank (const juce::File& bank, const InstallPlaces& places, bool clean,
                  const std::function<void (const juce::String&)>& say)
{
    const auto report = checkBank (bank);
    if (report.recordings == 0)
    {
        const auto first = std::find_if (report.findings.begin(), report.findings.end(),
                                         [] (const Finding& f) { return f.fatal; });
        fail (bank.getFullPathName() + ": the plug-in would load this bank empty ("
              + (first != report.findings.end() ? first->text : juce::String ("run zorvel-bank check on it"))
              + "); nothing was installed");
    }

    struct Place
    {
        const char* format;
        juce::File folder;
        juce::File mustExist;
        bool named;
    };
    const Place all[] = {
        { "VST3", places.vst3.getChildFile ("Contents/Resources"), places.vst3, places.vst3Named },
        { "LV2", places.lv2, places.lv2, places.lv2Named },
        { "app", places.app, places.app, places.appNamed },
    };
    int installed = 0;
    for (const auto& place : all)
    {
        if (! place.mustExist.isDirectory())
        {
            if (place.named)
                fail (place.mustExist.getFullPathName() + ": no such folder (the " + place.format + " place given)");
            say (juce::String ("Skipped ") + place.format + ": not installed at " + place.mustExist.getFullPathName());
            continue;
        }
        if (! place.folder.isDirectory() && ! place.folder.createDirectory().wasOk())
            fail (place.folder.getFullPathName() + ": cannot create the folder");
        copyInto (bank, place.folder, clean, say);
        if (juce::String (place.format) == "LV2")
        {
            describeLv2Bundle (place.folder);
            say ("Wrote the LV2 description again: " + juce::String (report.recordings) + " species");
        }
        ++installed;
    }
    if (installed == 0)
        fail ("Zorvel Birds is not installed in any of the usual places; name them with --vst3, --lv2 or --app");
}
} // namespace banktool
