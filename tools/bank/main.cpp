// zorvel-bank: builds, checks, lists and synthesises recording banks for Zorvel Birds.

#include "BankBuilder.h"
#include "BankCheck.h"
#include "BankError.h"
#include "BankInstall.h"
#include "BankList.h"
#include "CatalogueStart.h"
#include "CommandLine.h"
#include "DemoBank.h"
#include "DemoVoices.h"
#include "Progress.h"
#include "SafeOutput.h"
#include "bank/BankRules.h"
#include "bank/BirdBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <optional>

namespace
{
using banktool::BankError;

// Starts refusals and error messages; a command's own messages add its name after it.
const char* const tool = "zorvel-bank";

// A command line the command does not understand, as opposed to a bad file or value.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Shown by `help` and when no command is given. Nothing ties this text to the command table in
// main, so a command or option added there has to be described here too.
const char* const overview = R"(usage: zorvel-bank <command> [arguments]

Builds and inspects "Zorvel Birds.bank", the file of bird recordings the Zorvel Birds plug-in plays.

commands:
  build <recordings-folder> <catalogue> <output.bank> [--bits 16|24]
        Writes a bank from your own recordings (WAV, FLAC, Ogg Vorbis or AIFF; any channel count,
        folded to mono; any sample rate from 8000 Hz) listed in a CSV or JSON catalogue with the
        columns id, name, scientific, attribution, license, source, modifications and file.
  init <recordings-folder> [--output <catalogue.csv>]
        Writes a starting catalogue for every recording in a folder, to fill in and build from.
  install <bank> [--vst3 <bundle>] [--lv2 <bundle>] [--app <folder>] [--clean]
        Puts a bank where the installed plug-ins and the app read it, and writes the LV2
        description of the species list again.
  check <bank>
        Loads a bank as the plug-in does and explains every problem; exits with 1 when the
        plug-in would load it empty.
  list <bank>
        Lists the recordings of a bank with their lengths, sample rates and credits.
  synth <output.bank> [--names bird-names.json] [--wav-dir <folder>]
        Writes the demo bank of synthesised voices, one per species. --names takes the display
        names from the "es" labels of a species-name document; --wav-dir also writes each voice
        as a WAV file there.

Run "zorvel-bank <command> --help" for the details of one command.
)";

// The first line must hold the whole usage on its own, since `usageOf` cuts there to build the
// message for a wrong number of arguments. The same goes for the help texts below.
const char* const buildHelp = R"(usage: zorvel-bank build <recordings-folder> <catalogue> <output.bank> [--bits 16|24]

The catalogue is CSV with a header row, or a JSON array of objects, with these columns or keys:
  id             stable identifier, unique in the bank (saved sessions remember it)   required
  name           display name in the plug-in's species list                            required
  file           the recording, relative to the recordings folder ("filename" also works) required
  scientific     scientific name; the editor draws the bird when it knows the species
  attribution, license, source, modifications   the credit shown under the species

Each recording is decoded, its channels averaged to mono, and stored as a WAV entry at its own
sample rate and bit depth (16-bit stays 16, deeper sources are stored as 24; --bits 16 or 24 sets
it), one recording at a time. The build stops, naming the row, on a missing or unreadable file, a
damaged one (a decoding error or a file that ends before its declared length: it names the time
where it breaks), a duplicate id, a rate below 8000 Hz, or a length outside 2 to 11,520,000 frames:
the plug-in would load such a bank empty. It warns, naming the file, about channels that cancel when
folded to mono, samples past full scale, and recordings that stay near silence, as check does. The
output may not be one of the inputs; it is written under a temporary name beside it and renamed
into place, so an interrupted or failed build leaves any earlier bank as it was.
)";

// The default name given here is spelled out again in `init`; change both together.
const char* const initHelp = R"(usage: zorvel-bank init <recordings-folder> [--output <catalogue.csv>]

Writes a starting CSV catalogue (default: catalogue.csv in the folder) with one row for every WAV,
FLAC, Ogg Vorbis and AIFF file in the folder and the folders in it: an id made from the file name
(lower-case letters, digits and hyphens, unique), the file name as the display name, and the
scientific name when the file name contains the scientific or English name of a species the
instrument knows ("robin_Turdus-migratorius.flac"). Fill in the rest, then run build. An existing
catalogue is never replaced.
)";

const char* const installHelp
    = R"(usage: zorvel-bank install <bank> [--vst3 <bundle>] [--lv2 <bundle>] [--app <folder>] [--clean]

Checks the bank as the plug-in loads it, then copies it, as "Zorvel Birds.bank", into the VST3 bundle
(default ~/.vst3/Zorvel Birds.vst3), the LV2 bundle (default ~/.lv2/Zorvel Birds.lv2) and the app's
folder (default ~/.local/lib/zorvel-birds), each where it is installed, and writes the LV2 bundle's
description of the species list again for the new bank. A place given with an option must exist.
Another .bank file in one of those folders is refused (the plug-in never reads it); --clean deletes it.
Close every host and app that uses the instrument first: the bank is read when the first copy opens.
)";

// The exit codes promised here are the ones `check` returns.
const char* const checkHelp = R"(usage: zorvel-bank check <bank>

Reads the bank the way the plug-in does and prints every problem, naming the entry: missing
entries, entries that are not mono WAV, sample rates below 8000 Hz, lengths outside 2 to 11,520,000
frames, a catalogue that is not a JSON array or is larger than 64 MiB (67,108,864 bytes), entries
that hold more than they declare. Lines starting "error" make the plug-in load the
whole bank empty; "warning" lines do not. Exits with 0 when the bank loads, 1 when it loads empty.
)";

const char* const listHelp = R"(usage: zorvel-bank list <bank>

Prints each recording of a bank: position, id, display name, scientific name, length, sample rate,
bits and credit, from the catalogue and the entries' headers (no audio is decoded: run check for
that). Exits with 1 when these already show the plug-in would load the bank empty.
)";

const char* const synthHelp = R"(usage: zorvel-bank synth <output.bank> [--names bird-names.json] [--wav-dir <folder>]

Writes the demo bank: one synthesised voice per species (48 kHz mono, 1.5 to 6 seconds), credited
to the Zorvel Birds project under CC0-1.0. The same bytes come out on every run. Display names are
the "es" labels of the species-name document given with --names, else built-in Argentine Spanish
names. --wav-dir also writes every voice as <id>.wav into that folder.
)";

// One command line after `parse`. Options have a value and flags do not; which names are accepted
// comes from the command's row in main.
struct Arguments
{
    juce::StringArray positional;
    // Keyed with the leading dashes, as in "--bits"; when an option is repeated the last value
    // wins.
    juce::StringPairArray options;
    juce::StringArray flags;
    bool help = false;
};

// Splits what follows the command name. Options may stand before, between or after the positional
// arguments, whose number is left to `expectPositional`. Asking for help does not end the loop, so
// an unknown option beside it is still refused.
Arguments parse (const juce::StringArray& args, const juce::StringArray& valued, const juce::StringArray& flags)
{
    Arguments parsed;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        if (commandline::asksForHelp (a))
            parsed.help = true;
        else if (commandline::isOption (a))
        {
            // For "--bits=24" this is "--bits"; without an equals sign it is the whole argument.
            const auto key = a.upToFirstOccurrenceOf ("=", false, false);
            // Compares the whole argument, so "--clean=yes" is no flag; its key is not a valued
            // option either, and it is refused as unknown.
            if (flags.contains (a))
            {
                parsed.flags.add (a);
                continue;
            }
            // Checked before a value is taken, so that a mistyped option is named instead of
            // swallowing the argument after it.
            if (! valued.contains (key))
                throw UsageError (("unknown option " + key).toStdString());
            if (a.contains ("="))
                parsed.options.set (key, a.fromFirstOccurrenceOf ("=", false, false));
            else if (i + 1 < args.size())
                parsed.options.set (key, args[++i]);
            else
                throw UsageError (("option " + key + " needs a value").toStdString());
        }
        else
            parsed.positional.add (a);
    }
    return parsed;
}

// Resolves against the folder the tool was started in; an absolute path is kept as it is, which is
// how `getChildFile` treats one.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The first line of a command's help, which shows its arguments.
std::string usageOf (const char* help)
{
    // With no line break `find` gives npos and the whole text is returned.
    const std::string text (help);
    return text.substr (0, text.find ('\n'));
}

// Throws UsageError rather than BankError, so main refuses the command line instead of reporting a
// failed run. Each command calls it first, before it touches a file.
void expectPositional (const Arguments& args, int count, const char* help)
{
    if (args.positional.size() != count)
        throw UsageError ("expected " + std::to_string (count) + " argument" + (count == 1 ? "" : "s") + ", got "
                          + std::to_string (args.positional.size()) + "; " + usageOf (help));
}

// Text from a bank or a catalogue as one line on a terminal: a line break or a control character in a
// name (an escape sequence among them) is shown, never obeyed.
juce::String printable (const juce::String& text)
{
    juce::String shown;
    for (const auto c : text)
    {
        // The common breaks get their familiar escapes; these tests must precede the one for
        // values below 0x20, which would otherwise show a line break as "\x0a".
        if (c == '\n')
            shown << "\\n";
        else if (c == '\r')
            shown << "\\r";
        else if (c == '\t')
            shown << "\\t";
        else if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            shown << "\\x" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
        else
            shown << juce::String::charToString (c);
    }
    return shown;
}

// Prints errors as well as warnings, going by each finding's `fatal`. They go to stderr, which
// keeps stdout for the result line.
void printWarnings (const juce::String& origin, const banktool::CheckReport& report)
{
    for (const auto& finding : report.findings)
        std::cerr << origin << ": " << (finding.fatal ? "error: " : "warning: ") << printable (finding.text) << "\n";
}

// Refuses everything it can before writing: first the arguments, then the catalogue, then an
// output that is an input or not a bank. After that it plans, writes, and reads the result back.
// An exception from any step ends the command through main.
int build (const Arguments& args)
{
    expectPositional (args, 3, buildHelp);
    const auto folder = fileArgument (args.positional[0]);
    const auto catalogueFile = fileArgument (args.positional[1]);
    const auto output = fileArgument (args.positional[2]);
    // Left empty without --bits, which lets each recording keep a depth chosen from its source.
    std::optional<int> bits;
    if (args.options.containsKey ("--bits"))
    {
        const auto bitsText = args.options["--bits"];
        // Compared as text because `getIntValue` would take "16bit" as 16.
        if (bitsText != "16" && bitsText != "24")
            throw BankError (("--bits must be 16 or 24, not " + bitsText).toStdString());
        bits = bitsText.getIntValue();
    }

    const auto catalogue = banktool::readCatalogue (catalogueFile);
    // Printed before the bank is written, so they are seen even when a later step fails.
    for (const auto& warning : catalogue.warnings)
        std::cerr << "warning: " << printable (warning) << "\n";

    // Nothing the build reads may be what it writes, whatever links lead there.
    juce::Array<juce::File> inputs { catalogueFile };
    // A blank file column is skipped: resolved against the folder it would name the folder itself,
    // not an input.
    for (const auto& row : catalogue.rows)
        if (row.file.trim().isNotEmpty())
            inputs.add (folder.getChildFile (row.file));
    banktool::refuseOverwritingInputs (output, inputs);
    // A file already there is replaced only when it is a bank: anything else is the user's.
    if (output.existsAsFile()
        && (! banktool::isZipFile (output) || juce::ZipFile (output).getEntry (bankrules::key::catalogue) == nullptr))
        throw BankError (
            (output.getFullPathName() + ": that file exists and is not a bank; name a new file or remove it first")
                .toStdString());

    const auto plan = banktool::planRecordings (catalogue, folder);
    // Collected during the write and printed once the progress display is gone, so the two do not
    // mix. If the write throws, they are not printed.
    std::vector<std::pair<juce::String, juce::String>> warnings;
    {
        // The braces end the progress display before anything else is printed.
        banktool::Progress progress ("building", (long) plan.size());
        banktool::writeBank (output,
                             banktool::pendingRecordings (plan, bits,
                                                          [&] (const juce::String& who, const juce::String& text) {
                                                              // Runs while `writeBank` works through the
                                                              // recordings, so the captured vector has to outlive
                                                              // that call.
                                                              warnings.push_back ({ who, text });
                                                          }),
                             24, [&] (int done, const juce::String& id) { progress.update (done, id.toStdString()); });
    }
    for (const auto& [who, text] : warnings)
        std::cerr << "warning: " << printable (who) << ": " << printable (text) << "\n";

    // The written bank read back, one entry at a time, by the rules the plug-in loads it by; its
    // warnings are the ones `check` would give.
    const auto report = banktool::checkBank (output);
    printWarnings (output.getFullPathName(), report);
    // Compared with the plan rather than with zero, so a bank that comes back with fewer
    // recordings than planned fails as well.
    if (report.recordings != (int) plan.size())
        throw BankError (
            (output.getFullPathName() + ": the written bank does not load; run zorvel-bank check on it").toStdString());
    std::cout << "Wrote " << output.getFullPathName() << ": " << report.recordings << " recording"
              << (report.recordings == 1 ? "" : "s") << "\n";
    return 0;
}

// Returns a failure code instead of throwing when the bank loads empty, since by then the findings
// have been printed and explain why.
int check (const Arguments& args)
{
    expectPositional (args, 1, checkHelp);
    const auto bank = fileArgument (args.positional[0]);
    const auto report = banktool::checkBank (bank);
    const auto origin = bank.getFullPathName();
    printWarnings (origin, report);
    // Zero recordings is how the report says that the bank loads empty.
    if (report.recordings == 0)
    {
        std::cerr << origin << ": the plug-in loads this bank EMPTY (one unusable entry empties the whole bank)\n";
        return commandline::exitFailure;
    }
    std::cout << origin << ": loads completely, " << report.recordings << " recording"
              << (report.recordings == 1 ? "" : "s") << "\n";
    return 0;
}

int list (const Arguments& args)
{
    expectPositional (args, 1, listHelp);
    const auto file = fileArgument (args.positional[0]);
    // Tested separately so that a mistyped path is not reported as a bank that loads empty.
    if (! file.existsAsFile())
        throw BankError ((file.getFullPathName() + ": no such file").toStdString());
    const auto entries = banktool::listBank (file);
    // No value means the bank would load empty, which is a failure here and not a list of length
    // zero.
    if (! entries)
        throw BankError ((file.getFullPathName() + ": the plug-in loads this bank empty; run zorvel-bank check on it")
                             .toStdString());
    int position = 0;
    for (const auto& e : *entries)
    {
        std::cout << juce::String (++position).paddedLeft (' ', 3) << "  " << printable (e.id) << "  \""
                  << printable (e.name) << "\"";
        if (e.scientific.isNotEmpty())
            std::cout << "  (" << printable (e.scientific) << ")";
        // The length follows from frames and rate: 144000 frames at 48000 Hz print as 3.00 s.
        std::cout << "  " << juce::String ((double) e.frames / e.sampleRate, 2) << " s, " << e.frames << " frames, "
                  << juce::String (e.sampleRate, 0) << " Hz, " << e.bitsPerSample << " bits\n";
        // Empty parts are left out before joining, so a credit with just an attribution and a
        // license has one separator and no gaps.
        juce::StringArray credit;
        for (const auto& part : e.credit)
            if (part.isNotEmpty())
                credit.add (part);
        if (! credit.isEmpty())
            std::cout << "     credit: " << printable (credit.joinIntoString (" | ")) << "\n";
    }
    std::cout << entries->size() << " recording" << (entries->size() == 1 ? "" : "s") << "\n";
    return 0;
}

// Writes a catalogue for the user to fill in. An existing output is refused before the folder is
// scanned, and `exists` also catches a folder of that name.
int init (const Arguments& args)
{
    expectPositional (args, 1, initHelp);
    const auto folder = fileArgument (args.positional[0]);
    const auto output = args.options.containsKey ("--output") ? fileArgument (args.options["--output"])
                                                              : folder.getChildFile ("catalogue.csv");
    if (output.exists())
        throw BankError (
            (output.getFullPathName() + ": already exists and is kept; name another file with --output").toStdString());
    const auto text = banktool::startingCatalogue (folder);
    banktool::writeThroughTemporary (output, [&] (juce::FileOutputStream& out) { out << text; });
    // Lines less the header row: 13 lines are 12 recordings. Trimming the end first keeps a final
    // line break from affecting the count.
    const auto rows = juce::StringArray::fromLines (text.trimEnd()).size() - 1;
    std::cout << "Wrote " << output.getFullPathName() << ": " << rows << " recording" << (rows == 1 ? "" : "s")
              << "; fill in the names and credits, then run zorvel-bank build\n";
    return 0;
}

// Starts from the places the tool finds by itself and lets the options replace them one by one,
// then leaves checking and copying to `installBank`.
int install (const Arguments& args)
{
    expectPositional (args, 1, installHelp);
    const auto bank = fileArgument (args.positional[0]);
    auto places = banktool::installedPlaces();
    // Records that the place came from the user as well as the place itself, because a named place
    // must exist while a default one may be absent.
    auto named = [&] (const char* option, juce::File& place, bool& flag) {
        if (args.options.containsKey (option))
        {
            place = fileArgument (args.options[option]);
            flag = true;
        }
    };
    named ("--vst3", places.vst3, places.vst3Named);
    named ("--lv2", places.lv2, places.lv2Named);
    named ("--app", places.app, places.appNamed);
    if (! bank.existsAsFile())
        throw BankError ((bank.getFullPathName() + ": no such file").toStdString());
    // The callback prints each line as it arrives, so what was done before a failure has already
    // been shown.
    banktool::installBank (bank, places, args.flags.contains ("--clean"),
                           [] (const juce::String& line) { std::cout << line << "\n"; });
    std::cout << "Close and open again every host and app that uses Zorvel Birds to hear the new bank\n";
    return 0;
}

void writeWav (const juce::File& file, const banktool::BankRecording& recording)
{
    juce::WavAudioFormat wav;
    // `FileOutputStream` opens an existing file at its end, so without this a second run would
    // append to the old WAV.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        throw BankError (
            (file.getFullPathName() + ": cannot write: " + stream->getStatus().getErrorMessage()).toStdString());
    // The writer gets the raw pointer and takes it over only on success; until then `stream` still
    // owns it and frees it if the throw below happens.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), recording.sampleRate, 1, banktool::demoBits, {}, 0));
    if (writer == nullptr)
        throw BankError ((file.getFullPathName() + ": cannot write WAV").toStdString());
    // The writer now owns the stream; without the release it would be deleted twice.
    stream.release();
    writer->writeFromAudioSampleBuffer (recording.audio, 0, recording.audio.getNumSamples());
}

// Makes all voices first and writes afterwards, because the same recordings serve both the bank
// and the optional WAV files. Unlike `build`, it holds them all in memory.
int synth (const Arguments& args)
{
    expectPositional (args, 1, synthHelp);
    const auto output = fileArgument (args.positional[0]);
    // Stays empty without --names, in which case the built-in names are used.
    std::map<juce::String, juce::String> names;
    if (args.options.containsKey ("--names"))
        names = banktool::readArgentineNames (fileArgument (args.options["--names"]));

    juce::File wavFolder;
    if (args.options.containsKey ("--wav-dir"))
    {
        wavFolder = fileArgument (args.options["--wav-dir"]);
        // Created before the synthesis, so a folder that cannot be made stops the command before
        // it has done any work or written the bank.
        if (! wavFolder.isDirectory() && ! wavFolder.createDirectory().wasOk())
            throw BankError ((wavFolder.getFullPathName() + ": cannot create the folder").toStdString());
    }

    std::vector<banktool::BankRecording> recordings;
    {
        banktool::Progress progress ("synthesising", (long) demo::voices().size());
        recordings = banktool::demoRecordings (
            names, [&] (int done, const juce::String& id) { progress.update (done, id.toStdString()); });
    }
    banktool::writeBank (output, recordings, banktool::demoBits);
    // A default-constructed File means that --wav-dir was not given. Each id becomes a file name
    // here.
    if (wavFolder != juce::File())
        for (const auto& r : recordings)
            writeWav (wavFolder.getChildFile (r.id + ".wav"), r);
    std::cout << "Wrote " << output.getFullPathName() << ": " << recordings.size() << " demo voices\n";
    return 0;
}
} // namespace

// Takes the command name off the front, finds its row in the table, parses the rest by that row's
// options and runs its function. What the function returns is the exit code; UsageError and
// BankError are turned into messages here, so commands can throw from any depth.
int main (int argc, char** argv)
{
    auto args = commandline::argumentsOf (argc, argv);
    if (args.isEmpty())
    {
        // Shows the same text as asking for help, but with the usage exit code, so a script that
        // forgot the command notices.
        std::cout << overview;
        return commandline::exitUsage;
    }
    if (commandline::asksForHelp (args[0]) || args[0] == "help")
        return commandline::showHelp (overview);
    // Options belong to a command and must follow it: "--bits 16 build" stops here.
    if (commandline::isOption (args[0]))
        return commandline::refuse (tool, "unknown option " + args[0]);

    // A copy, because the next line removes the element it came from.
    const auto command = args[0];
    args.remove (0);
    // One row per command. `options` lists the names that take a value and `flags` those that do
    // not; `parse` refuses whatever is in neither.
    struct Command
    {
        const char* name;
        const char* help;
        juce::StringArray options;
        int (*run) (const Arguments&);
        // Has a default so that rows without flags can leave it out.
        juce::StringArray flags = {};
    };
    const Command commands[] = {
        { "build", buildHelp, { "--bits" }, build },
        { "check", checkHelp, {}, check },
        { "init", initHelp, { "--output" }, init },
        { "install", installHelp, { "--vst3", "--lv2", "--app" }, install, { "--clean" } },
        { "list", listHelp, {}, list },
        { "synth", synthHelp, { "--names", "--wav-dir" }, synth },
    };
    for (const auto& c : commands)
    {
        if (command != c.name)
            continue;
        try
        {
            // Inside the try, so that a bad option is reported under the command's name like the
            // errors of the command itself.
            const auto parsed = parse (args, c.options, c.flags);
            // Handled before running, so "build --help" works without the three arguments `build`
            // would insist on.
            if (parsed.help)
                return commandline::showHelp (c.help);
            return c.run (parsed);
        }
        catch (const UsageError& e)
        {
            return commandline::refuse ((juce::String (tool) + " " + c.name).toRawUTF8(), e.what());
        }
        catch (const BankError& e)
        {
            // The message can carry file names and catalogue text, so it is decoded from UTF-8 and
            // passed through `printable` before it reaches the terminal.
            std::cerr << tool << " " << c.name << ": " << printable (juce::String::fromUTF8 (e.what())) << "\n";
            return commandline::exitFailure;
        }
    }
    // Reached only when no row matched, as the matching row returns from inside the loop.
    return commandline::refuse (tool, "unknown command \"" + command + "\"");
}
