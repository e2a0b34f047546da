// birds-editor-shots: renders the whole editor window to PNG files, in many interface languages and
// at several sizes and content scales, with a species selected and the XY pad being played, so that
// the window can be looked at without a host.
#include "CommandLine.h"
#include "EditorParts.h"
#include "editor/EditorProbe.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <iostream>
#include <thread>

namespace
{
constexpr const char* tool = "birds-editor-shots";

const char* const help = R"(usage: birds-editor-shots [options]

Renders the Zorvel Birds editor window to PNG files named <route>-<width>x<height>[@<scale>x].png,
with a species selected and the XY pad held down, the way a user sees it while playing.

options:
  --out <folder>          where the pictures go (default: ./editor-shots)
  --bank <file>           the recording bank (default: the demo bank of the build)
  --languages <a,b,...>   interface language routes (default: en es de fr ru ar he fa sd hi bn ta
                          th km lo am ka zh zh-Hant ja ko; Urdu and Burmese are not in the
                          catalogue, Sindhi and Lao stand in for them)
  --sizes <WxH,...>       window sizes (default: 936x620,620x520,1500x1050)
  --scale <factor>        also render the first size at this content scale (default: 2; 1: none)
  --species <id>          the recording to select (default: one per language, across habitats)
  --menu                  also render the language menu open, in the first language (menus
                          place themselves on a screen: needs a display, e.g. xvfb-run)
  --controls              also render, in every language at the first size, the Release fader's
                          context menu open (controls-menu-<name>) and its typed-value field
                          holding "150 ms" (controls-entry-<name>); needs a display too
  --callouts              also write each picture of the first size at scale 1 with the window's
                          parts framed and numbered, as <name>-callouts.png: 1 logos and title,
                          2 species, 3 language, 4 bird, 5 XY pad, 6 listen button, 7 Voice,
                          8 Envelope, 9 Effects, 10 Output, 11 keyboard
  --parts                 also cut the XY pad and the four fader sections out of each
                          picture of the first size at scale 1, as <name>-<part>.png
  --help                  this text
)";

const juce::StringArray defaultLanguages { "en", "es", "de", "fr", "ru", "ar", "he", "fa",      "sd", "hi", "bn",
                                           "ta", "th", "km", "lo", "am", "ka", "zh", "zh-Hant", "ja", "ko" };
// One bird of each habitat and build, taken in turn: a toucan on its perch, a flamingo in the
// water, a penguin on the coast, a rhea on the grass, a thrush, a heron-like wader, a hummingbird.
const juce::StringArray speciesRotation { "ramphastos-toco",        "phoenicopterus-ruber", "spheniscus-magellanicus",
                                          "rhea-americana",         "turdus-migratorius",   "eudocimus-ruber",
                                          "selasphorus-platycercus" };

struct Options
{
    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-shots");
    juce::File bank { BIRDS_DEMO_BANK };
    juce::StringArray languages = defaultLanguages;
    juce::Array<juce::Rectangle<int>> sizes { juce::Rectangle<int> (936, 620), juce::Rectangle<int> (620, 520),
                                              juce::Rectangle<int> (1500, 1050) };
    float scale = 2.0f;
    juce::String species;
    bool menu = false;
    bool controls = false;
    bool callouts = false;
    bool parts = false;
};

// Reads the options; on a mistake prints one line and returns false.
bool parse (int argc, char** argv, Options& options, bool& showHelp)
{
    auto fail = [] (const juce::String& message) {
        commandline::refuse (tool, message);
        return false;
    };
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg = juce::String::fromUTF8 (argv[i]);
        if (commandline::asksForHelp (arg))
        {
            showHelp = true;
            continue;
        }
        if (arg == "--controls")
        {
            options.controls = true;
            continue;
        }
        if (arg == "--menu" || arg == "--callouts" || arg == "--parts")
        {
            (arg == "--menu" ? options.menu : arg == "--callouts" ? options.callouts : options.parts) = true;
            continue;
        }
        const bool takesValue = arg == "--out" || arg == "--bank" || arg == "--languages" || arg == "--sizes"
                                || arg == "--scale" || arg == "--species";
        if (! takesValue)
            return fail ("unknown option " + arg);
        if (i + 1 >= argc)
            return fail (arg + " needs a value");
        const juce::String value = juce::String::fromUTF8 (argv[++i]);
        const auto here = juce::File::getCurrentWorkingDirectory();
        if (arg == "--out")
            options.out = here.getChildFile (value);
        else if (arg == "--bank")
            options.bank = here.getChildFile (value);
        else if (arg == "--species")
            options.species = value;
        else if (arg == "--scale")
        {
            options.scale = value.getFloatValue();
            if (! (options.scale >= 1.0f && options.scale <= 4.0f))
                return fail ("--scale must be between 1 and 4");
        }
        else if (arg == "--languages")
        {
            options.languages = juce::StringArray::fromTokens (value, ",", {});
            options.languages.removeEmptyStrings();
            for (auto& route : options.languages)
                if (BirdsLanguages::get().indexFor (route) < 0)
                    return fail ("no interface language " + route);
        }
        else
        {
            options.sizes.clear();
            for (auto& size : juce::StringArray::fromTokens (value, ",", {}))
            {
                const int w = size.upToFirstOccurrenceOf ("x", false, true).getIntValue();
                const int h = size.fromFirstOccurrenceOf ("x", false, true).getIntValue();
                if (w < 1 || h < 1 || w > 4000 || h > 4000)
                    return fail ("a size is written WIDTHxHEIGHT, e.g. 936x620, not " + size);
                options.sizes.add ({ w, h });
            }
        }
    }
    if (options.languages.isEmpty() || options.sizes.isEmpty())
        return fail ("nothing to render");
    return true;
}

bool noKeyIsDown (int)
{
    return false;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// A processor playing through the picture: the pad's note reaches the voices block by block, and the
// editor's ticks hand the voices' activity to the bird, on the wall clock the scene animates by.
struct Session
{
    juce::TemporaryFile languageFile { ".txt" };
    BirdsProcessor processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 1600; // one editor tick of audio
    static constexpr int warmUpTicks = 14; // long enough for the bird to rise into its flight

    explicit Session (const juce::File& bank) : processor (languageFile.getFile(), BirdBank::load (bank))
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void play (BirdsEditor& editor, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            BirdsEditorProbe::tick (editor);
            std::this_thread::sleep_for (std::chrono::milliseconds (1000 / BirdsEditor::timerHz));
        }
    }

    void selectSpecies (const juce::String& id)
    {
        const int index = processor.getBank().find (id);
        auto* parameter = processor.getValueTreeState().getParameter (BirdsProcessor::speciesId);
        if (index >= 0 && parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }
};

// Presses the pad where a user would, a little right of and above its middle.
void pressPad (BirdsEditor& editor)
{
    auto* pad = dynamic_cast<BirdsEditor::ScenePad*> (editor.findChildWithID ("xy"));
    if (pad == nullptr)
        return;
    const auto field = pad->field();
    const juce::Point<float> at { field.getX() + field.getWidth() * 0.62f, field.getY() + field.getHeight() * 0.35f };
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, pad, pad, now, at, now, 1, false);
    pad->mouseDown (press);
}

// The window as a host shows it: inside a parent, scaled by the host's content scale.
juce::Image snapshot (BirdsEditor& editor, float scale)
{
    juce::Component host;
    host.setOpaque (true);
    host.addAndMakeVisible (editor);
    editor.setScaleFactor (scale);
    const auto area = host.getLocalArea (&editor, editor.getLocalBounds());
    host.setSize (area.getWidth(), area.getHeight());
    juce::Image image (juce::Image::RGB, host.getWidth(), host.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        host.paintEntireComponent (g, true);
    }
    host.removeChildComponent (&editor);
    editor.setScaleFactor (1.0f);
    return image;
}

juce::String nameFor (const juce::String& route, juce::Rectangle<int> size, float scale,
                      const juce::String& suffix = {})
{
    auto name = route + "-" + juce::String (size.getWidth()) + "x" + juce::String (size.getHeight());
    if (scale != 1.0f)
        name << "@" << juce::String (scale, 1).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") << "x";
    if (suffix.isNotEmpty())
        name << "-" << suffix;
    return name + ".png";
}

// The pictures made from one picture of the window: its parts called out, and each part on its own.
juce::Array<std::pair<juce::String, juce::Image>> partPictures (BirdsEditor& editor, const juce::Image& picture,
                                                                const Options& options)
{
    juce::Array<std::pair<juce::String, juce::Image>> pictures;
    const auto parts = editorparts::partsOf (editor);
    if (options.callouts)
        pictures.add ({ "callouts", editorparts::withCallouts (picture, parts) });
    if (options.parts)
        for (const auto& part : parts)
            if (part.cutOut)
                pictures.add ({ part.name, editorparts::cutOut (picture, part) });
    return pictures;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    bool showHelp = false;
    if (! parse (argc, argv, options, showHelp))
        return commandline::exitUsage;
    if (showHelp)
        return commandline::showHelp (help);
    if (! options.bank.existsAsFile())
    {
        std::cerr << "birds-editor-shots: no bank at " << options.bank.getFullPathName() << "\n";
        return commandline::exitFailure;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    if ((options.menu || options.controls) && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "birds-editor-shots: --menu and --controls need a display (run it under Xvfb)\n";
        return commandline::exitFailure;
    }
    if (! options.out.createDirectory())
    {
        std::cerr << "birds-editor-shots: cannot create " << options.out.getFullPathName() << "\n";
        return commandline::exitFailure;
    }

    Session session (options.bank);
    int written = 0;
    for (int s = 0; s < options.sizes.size(); ++s)
    {
        const auto size = options.sizes[s];
        BirdsEditor editor (session.processor, noKeyIsDown);
        editor.setSize (size.getWidth(), size.getHeight());
        pressPad (editor);
        for (int l = 0; l < options.languages.size(); ++l)
        {
            const auto& route = options.languages[l];
            session.processor.setLanguage (route);
            session.selectSpecies (options.species.isNotEmpty() ? options.species
                                                                : speciesRotation[l % speciesRotation.size()]);
            session.play (editor, Session::warmUpTicks);

            juce::Array<float> scales { 1.0f };
            if (s == 0 && options.scale != 1.0f)
                scales.add (options.scale);
            for (const float scale : scales)
            {
                const auto picture = snapshot (editor, scale);
                juce::Array<std::pair<juce::String, juce::Image>> pictures { { juce::String(), picture } };
                if (s == 0 && scale == 1.0f)
                    pictures.addArray (partPictures (editor, picture, options));
                for (const auto& [suffix, image] : pictures)
                {
                    const auto file = options.out.getChildFile (nameFor (route, size, scale, suffix));
                    if (! writePng (image, file))
                    {
                        std::cerr << "birds-editor-shots: cannot write " << file.getFullPathName() << "\n";
                        return commandline::exitFailure;
                    }
                    ++written;
                }
            }
            if (s == 0 && options.controls)
            {
                const int position = BirdsProcessor::definitions[BirdsProcessor::releaseRow].faderPosition;
                editor.showControlMenu (position);
                const auto menuFile = options.out.getChildFile ("controls-menu-" + nameFor (route, size, 1.0f));
                const bool menuWritten = writePng (snapshot (editor, 1.0f), menuFile);
                juce::PopupMenu::dismissAllActiveMenus();
                editor.openValueEntry (position);
                if (auto* entry = dynamic_cast<juce::TextEditor*> (editor.findChildWithID ("value-entry")))
                    entry->setText ("150 ms");
                const auto entryFile = options.out.getChildFile ("controls-entry-" + nameFor (route, size, 1.0f));
                const bool entryWritten = writePng (snapshot (editor, 1.0f), entryFile);
                if (auto* entry = editor.findChildWithID ("value-entry"))
                    editor.removeChildComponent (entry); // closed, so the next pictures show no field
                if (! menuWritten || ! entryWritten)
                    return commandline::exitFailure;
                written += 2;
            }
        }
        if (s == 0 && options.menu)
        {
            session.processor.setLanguage (options.languages[0]);
            BirdsEditorProbe::tick (editor);
            if (auto* box = dynamic_cast<juce::ComboBox*> (editor.findChildWithID ("language")))
                box->showPopup();
            const auto file = options.out.getChildFile ("menu-" + nameFor (options.languages[0], size, 1.0f));
            if (! writePng (snapshot (editor, 1.0f), file))
                return commandline::exitFailure;
            juce::PopupMenu::dismissAllActiveMenus();
            ++written;
        }
    }
    std::cout << written << " pictures in " << options.out.getFullPathName() << "\n";
    return 0;
}
