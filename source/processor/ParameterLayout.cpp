#include "processor/BirdsProcessor.h"

// The host's parameters: the species choice first, then the thirteen rows of the table.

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
} // namespace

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
