#include "processor/BirdsProcessor.h"

#include "editor/BirdsEditor.h"

const std::array<BirdsProcessor::Definition, BirdsProcessor::parameterCount> BirdsProcessor::definitions { {
    { "gain", "Salida", 0.0f, 1.0f, 0.8f },
    { "tone", "Tono", 0.0f, 1.0f, 1.0f },
    { "drive", "Saturacion", 0.0f, 1.0f, 0.0f },
    { "echo", "Eco", 0.0f, 1.0f, 0.0f },
    { "space", "Espacio", 0.0f, 1.0f, 0.0f },
    { "vowel", "Vocal", 0.0f, 1.0f, 0.45f },
    { "voice", "Carácter", 0.0f, 1.0f, 0.5f },
    { "glide", "Portamento", 0.0f, 2.0f, 0.0f },
    { "vibrato", "Vibrato", 0.0f, 1.0f, 0.0f },
    { "time", "Tiempo de eco", 0.02f, 1.5f, 0.233f },
    { "feedback", "Repeticiones", 0.0f, 0.85f, 0.36f },
    { "attack", "Ataque", 0.002f, 1.0f, 0.002f },
    { "release", "Liberación", 0.005f, 3.0f, 0.045f },
} };

namespace
{
// The species choice. With a single entry (no bank) the framework's choice range is empty and its
// normalised value would be 0/0; hosts must always see a number, so a lone choice reads as 0.
class SpeciesChoice final : public juce::AudioParameterChoice
{
public:
    SpeciesChoice (const juce::StringArray& choices, int defaultIndex)
        : juce::AudioParameterChoice (juce::ParameterID { BirdsProcessor::speciesId, 1 }, BirdsProcessor::speciesName,
                                      choices, defaultIndex),
          defaultIndex (defaultIndex)
    {}

private:
    float normalised (int index) const { return choices.size() > 1 ? convertTo0to1 ((float) index) : 0.0f; }
    float getValue() const override { return normalised (getIndex()); }
    float getDefaultValue() const override { return normalised (defaultIndex); }

    const int defaultIndex;
};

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
      languageFile (file)
{
    for (auto& ratio : pitchBend)
        ratio = 1.0;

    languageIndex.store (resolveLanguage (languageFile));

    rawParameters[0] = parameters.getRawParameterValue (speciesId);
    for (int row = 0; row < parameterCount; ++row)
        rawParameters[(size_t) row + 1] = parameters.getRawParameterValue (definitions[(size_t) row].id);

    for (int index = 0; const auto* recording = bank->at (index); ++index)
        loops.push_back (analyzeLoop (*recording));

    controllerValues.fill (-1.0f);
    keyboardState.addListener (this);
}

BirdsProcessor::~BirdsProcessor()
{
    keyboardState.removeListener (this);
}

juce::AudioProcessorValueTreeState::ParameterLayout BirdsProcessor::layout (const BirdBank& bank)
{
    auto choices = bank.names();
    if (choices.isEmpty())
        choices.add (absentBank);
    const int defaultIndex = std::max (bank.find (defaultSpecies), 0);

    juce::AudioProcessorValueTreeState::ParameterLayout result;
    result.add (std::make_unique<SpeciesChoice> (choices, defaultIndex));
    for (size_t row = 0; row < definitions.size(); ++row)
    {
        const auto& definition = definitions[row];
        const int versionHint = row < (size_t) firstVersion2Row ? 1 : 2;
        result.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { definition.id, versionHint }, juce::String::fromUTF8 (definition.name),
            juce::NormalisableRange<float> (definition.minimum, definition.maximum, 0.0f, 1.0f, false),
            definition.defaultValue));
    }
    return result;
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
juce::AudioProcessorEditor* BirdsProcessor::createEditor()
{
    return new BirdsEditor (*this, juce::KeyPress::isKeyCurrentlyDown);
}
bool BirdsProcessor::hasEditor() const
{
    return true;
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
const juce::String BirdsProcessor::getProgramName (int)
{
    return {};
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

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BirdsProcessor();
}
