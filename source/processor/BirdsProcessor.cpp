#include "processor/BirdsProcessor.h"

#include "bank/Lv2Description.h"

// Construction, the host-facing identity and the hand-over to the engine.

namespace
{
// The one program. Hosts list it as a preset, and VST3 validators refuse a program without a name.
constexpr const char* programName = "Default";

juce::File defaultLanguageFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Plovek Company")
        .getChildFile ("Zorvel Birds")
        .getChildFile ("language.txt");
}
} // namespace

BirdsProcessor::BirdsProcessor() : BirdsProcessor (defaultLanguageFile()) {}

BirdsProcessor::BirdsProcessor (const juce::File& file) : BirdsProcessor (file, BirdBank::acquire()) {}

BirdsProcessor::BirdsProcessor (const juce::File& file, std::shared_ptr<const BirdBank> sharedBank)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      bank (sharedBank != nullptr ? std::move (sharedBank) : std::make_shared<const BirdBank> (juce::File())),
      parameters (*this, nullptr, stateType, layout (*bank)),
      languageFile (file),
      engine (bank)
{
    languageIndex.store (resolveLanguage (languageFile));

    rawParameters[0] = parameters.getRawParameterValue (speciesId);
    for (int row = 0; row < parameterCount; ++row)
        rawParameters[(size_t) row + 1] = parameters.getRawParameterValue (definitions[(size_t) row].id);

    // The species a new instance selects is the first to be decoded once decoding starts.
    bank->prioritise (speciesIndex());
    keyboardState.addListener (this);

    // An LV2 host knows the species list from the bundle's description, not from the bank itself.
    if (wrapperType == wrapperType_LV2)
        staleDescription = lv2description::mismatch (BirdBank::places (BirdBank::ownBinary())[1].getParentDirectory(),
                                                     bank->names());
}

BirdsProcessor::~BirdsProcessor()
{
    keyboardState.removeListener (this);
}

birdsEngine::ParameterValues BirdsProcessor::currentValues() const noexcept
{
    birdsEngine::ParameterValues values;
    values.species = rawParameters[0]->load();
    for (size_t row = 0; row < values.rows.size(); ++row)
        values.rows[row] = rawParameters[row + 1]->load();
    return values;
}

int BirdsProcessor::speciesIndex() const noexcept
{
    return birdsEngine::speciesIndex (rawParameters[0]->load());
}

void BirdsProcessor::prepareToPlay (double sampleRate, int)
{
    // Only an instance that is going to play makes the bank decode: one a host makes to look at the
    // plug-in (a scan) costs no decoding at all. The selected species is decoded here, on the host's
    // thread: one recording, whatever the size of the bank, and the first notes then sound at once.
    // Playing live, the rest follow in the background; rendering offline, each recording is decoded
    // when a block needs it, so a short render decodes only what it plays.
    bank->waitUntilDecoded (speciesIndex());
    if (! isNonRealtime())
        bank->decodeInBackground();
    engine.prepare (sampleRate, currentValues());
    resetEditorSide();
}

void BirdsProcessor::releaseResources()
{
    engine.reset();
    resetEditorSide();
}

void BirdsProcessor::resetEditorSide()
{
    keyboardState.reset();
    activity.exchange (0.0f);
}

void BirdsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Rendering offline, the host waits for us rather than the clock: a recording still being decoded
    // is waited for, so an offline render sounds the same however long the bank takes. Playing live,
    // nothing waits; a note on such a recording starts once it is ready (VoicePool::startNote).
    if (isNonRealtime())
        if (const auto* recording = bank->at (speciesIndex()); recording != nullptr && ! recording->isReady())
            bank->waitUntilDecoded (speciesIndex());
    engine.process (buffer, midi, currentValues());
    publish();
}

void BirdsProcessor::publish() noexcept
{
    activity.store (engine.activity());
    notesStarted.store (engine.notesStarted());
}

double BirdsProcessor::getTailLengthSeconds() const
{
    return engine.tailSeconds (currentValues());
}

const juce::String BirdsProcessor::getName() const
{
    return "Zorvel Birds";
}
bool BirdsProcessor::acceptsMidi() const
{
    return true;
}
bool BirdsProcessor::producesMidi() const
{
    return false;
}
int BirdsProcessor::getNumPrograms()
{
    return 1;
}
int BirdsProcessor::getCurrentProgram()
{
    return 0;
}
void BirdsProcessor::setCurrentProgram (int) {}
const juce::String BirdsProcessor::getProgramName (int index)
{
    return index == 0 ? programName : juce::String();
}
void BirdsProcessor::changeProgramName (int, const juce::String&) {}

bool BirdsProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.getMainInputChannelSet();
    if (input.size() != 0 || layouts.outputBuses.isEmpty())
        return false;
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

// The processor draws nothing: the plug-in the hosts load (BirdsPlugin) adds the editor.
juce::AudioProcessorEditor* BirdsProcessor::createEditor()
{
    return nullptr;
}

bool BirdsProcessor::hasEditor() const
{
    return false;
}
