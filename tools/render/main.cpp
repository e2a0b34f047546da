// zorvel-render: plays notes through the Zorvel Birds VST3 or LV2 bundle, hosted as a real host hosts
// it, and writes what it sounds like to a WAV file.

#include "BankReport.h"
#include "CommandLine.h"
#include "PlayScore.h"
#include "PluginHost.h"
#include "Progress.h"
#include "RenderScore.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <stdexcept>

namespace
{
const char* const tool = "zorvel-render";
constexpr int outputBits = 24;

const char* const help = R"(usage: zorvel-render [options] --output <file.wav>

Loads the Zorvel Birds VST3 or LV2 bundle through JUCE's hosting of that format, plays MIDI into it
and writes the result as a 24-bit WAV file.

options:
  --format <vst3|lv2>  the plug-in format to host (default vst3)
  --bundle <path>      the plug-in bundle (default: ~/.vst3/Zorvel Birds.vst3, or for lv2
                       ~/.lv2/Zorvel Birds.lv2)
  --species <id>       the recording to play, by bank id, e.g. ramphastos-toco (default: the
                       plug-in's default species)
  --midi <file.mid>    play a standard MIDI file (all tracks, all channels)
  --note <0-127>       play one note instead, held for --length seconds (default 2)
  --length <seconds>   how long --note is held
  --velocity <1-127>   velocity of --note and of the demo phrase (default 100)
                       without --midi or --note, a short built-in demo phrase is played
  --set <id>=<value>   set a parameter in its own units, e.g. --set release=0.5 --set space=0.3;
                       ids: gain tone drive echo space vowel voice glide vibrato time feedback
                       attack release (repeatable)
  --rate <hz>          sample rate (default 48000)
  --block <frames>     block size handed to the plug-in (default 512)
  --tail <seconds>     extra time after the last event, for releases and echoes (default 2)
  --output, -o <file>  the WAV file to write
  --help               this text
)";

struct Options
{
    render::PluginFormat format = render::PluginFormat::vst3;
    juce::File bundle;
    juce::String species;
    juce::File midi;
    int note = -1;
    double length = 2.0;
    int velocity = 100;
    juce::StringPairArray settings;
    juce::StringArray settingOrder;
    double rate = 48000.0;
    int block = 512;
    double tail = 2.0;
    juce::File output;
};

[[noreturn]] void usage (const juce::String& why)
{
    throw std::invalid_argument (why.toStdString());
}

juce::File pathArgument (const juce::String& path)
{
    if (path.startsWith ("~/"))
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (path.substring (2));
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

double number (const juce::String& option, const juce::String& text, double low, double high)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        usage (option + " takes a number, not \"" + text + "\"");
    const double value = trimmed.getDoubleValue();
    if (value < low || value > high)
        usage (option + " must be from " + juce::String (low) + " to " + juce::String (high) + ", not " + text);
    return value;
}

int whole (const juce::String& option, const juce::String& text, int low, int high)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        usage (option + " takes a whole number, not \"" + text + "\"");
    const double value = trimmed.getDoubleValue();
    if (value < low || value > high)
        usage (option + " must be from " + juce::String (low) + " to " + juce::String (high) + ", not " + text);
    return (int) value;
}

void parse (const juce::StringArray& args, Options& o)
{
    const juce::StringArray known { "--format", "--bundle", "--species", "--midi", "--note",   "--length", "--velocity",
                                    "--set",    "--rate",   "--block",   "--tail", "--output", "-o" };
    for (int i = 0; i < args.size(); ++i)
    {
        const auto a = args[i];
        if (! commandline::isOption (a))
            usage ("unexpected argument \"" + a + "\"");
        if (! known.contains (a))
            usage ("unknown option " + a);
        if (i + 1 >= args.size())
            usage ("option " + a + " needs a value");
        const auto v = args[++i];
        if (a == "--format")
        {
            if (v != "vst3" && v != "lv2")
                usage ("--format takes vst3 or lv2, not \"" + v + "\"");
            o.format = v == "lv2" ? render::PluginFormat::lv2 : render::PluginFormat::vst3;
        }
        else if (a == "--bundle")
            o.bundle = pathArgument (v);
        else if (a == "--species")
            o.species = v;
        else if (a == "--midi")
            o.midi = pathArgument (v);
        else if (a == "--note")
            o.note = whole (a, v, 0, 127);
        else if (a == "--length")
            o.length = number (a, v, 0.001, 3600);
        else if (a == "--velocity")
            o.velocity = whole (a, v, 1, 127);
        else if (a == "--set")
        {
            if (! v.contains ("="))
                usage ("--set takes <id>=<value>, not \"" + v + "\"");
            const auto id = v.upToFirstOccurrenceOf ("=", false, false).trim();
            o.settings.set (id, v.fromFirstOccurrenceOf ("=", false, false));
            o.settingOrder.addIfNotAlreadyThere (id);
        }
        else if (a == "--rate")
            o.rate = number (a, v, 8000, 384000);
        else if (a == "--block")
            o.block = whole (a, v, 1, 65536);
        else if (a == "--tail")
            o.tail = number (a, v, 0, 600);
        else
            o.output = pathArgument (v);
    }
    if (o.output == juce::File())
        usage ("no output file; give --output <file.wav>");
    if (o.bundle == juce::File())
        o.bundle = render::installedBundle (o.format);
    if (o.midi != juce::File() && o.note >= 0)
        usage ("give either --midi or --note, not both");
}

// Opens the output before any rendering, so an unwritable path fails at once.
std::unique_ptr<juce::AudioFormatWriter> openOutput (const juce::File& file, juce::TemporaryFile& temporary,
                                                     double rate, int channels)
{
    if (file.isDirectory())
        throw std::runtime_error ((file.getFullPathName() + ": cannot write: that is a folder").toStdString());
    if (! file.getParentDirectory().isDirectory())
        throw std::runtime_error ((file.getFullPathName() + ": cannot write: the folder "
                                   + file.getParentDirectory().getFullPathName() + " does not exist")
                                      .toStdString());
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
    if (! stream->openedOk())
        throw std::runtime_error (
            (file.getFullPathName() + ": cannot write: " + stream->getStatus().getErrorMessage()).toStdString());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) channels, outputBits, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error ((file.getFullPathName() + ": the WAV writer refused this format").toStdString());
    stream.release();
    return writer;
}

int run (const Options& o)
{
    render::Score score;
    if (o.midi != juce::File())
        score = render::readMidiFile (o.midi);
    else if (o.note >= 0)
        score = render::heldNote (o.note, o.velocity, o.length);
    else
        score = render::demoPhrase (o.velocity);

    render::PluginHost host (o.format, o.bundle, o.rate, o.block);
    auto& plugin = host.plugin();
    if (o.species.isNotEmpty())
        host.selectSpecies (o.species);
    for (const auto& id : o.settingOrder)
        host.setParameter (id, (float) number ("--set " + id, o.settings[id], -1.0e9, 1.0e9));

    const int channels = std::max (1, plugin.getTotalNumOutputChannels());
    juce::TemporaryFile temporary (o.output);
    auto writer = openOutput (o.output, temporary, o.rate, channels);
    render::reportBank (host.bankFile(), o.format == render::PluginFormat::lv2 ? o.bundle : juce::File(), std::cerr);

    const auto total = (juce::int64) std::ceil ((score.end + o.tail) * o.rate);
    float peak = 0.0f;
    banktool::Progress progress ("rendering", (long) total);
    render::playScore (
        plugin, score, o.rate, o.block, o.tail, [&] (const juce::AudioBuffer<float>& buffer, juce::int64 position) {
            const int frames = buffer.getNumSamples();
            for (int c = 0; c < channels; ++c)
                peak = std::max (peak, buffer.getMagnitude (c, 0, frames));
            if (! writer->writeFromAudioSampleBuffer (buffer, 0, frames))
                throw std::runtime_error ((o.output.getFullPathName() + ": writing failed").toStdString());
            progress.update ((long) (position + frames));
        });
    progress.finish();
    writer.reset();
    if (! temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error ((o.output.getFullPathName() + ": cannot replace the file").toStdString());

    std::cout << "Wrote " << o.output.getFullPathName() << ": " << juce::String ((double) total / o.rate, 2) << " s, "
              << channels << " channel" << (channels == 1 ? "" : "s") << ", " << juce::String (o.rate, 0)
              << " Hz, peak " << juce::String (juce::Decibels::gainToDecibels (peak, -120.0f), 1) << " dBFS\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto args = commandline::argumentsOf (argc, argv);
    if (commandline::asksForHelp (args))
        return commandline::showHelp (help);
    Options options;
    try
    {
        parse (args, options);
    }
    catch (const std::invalid_argument& e)
    {
        return commandline::refuse (tool, e.what());
    }

    // Plug-in hosting needs the framework's message loop objects, even with no window.
    juce::ScopedJuceInitialiser_GUI framework;
    try
    {
        return run (options);
    }
    catch (const std::invalid_argument& e)
    {
        std::cerr << tool << ": " << e.what() << "\n";
        return commandline::exitUsage;
    }
    catch (const std::exception& e)
    {
        std::cerr << tool << ": " << e.what() << "\n";
        return commandline::exitFailure;
    }
}
