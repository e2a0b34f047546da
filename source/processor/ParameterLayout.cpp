#include "engine/ParameterText.h"
#include "processor/BirdsProcessor.h"

// The host's parameters: the species choice first, then the rows of the table, each with its unit and
// the editor's value text (with the decimal comma of the hosts' Spanish names).

namespace
{
constexpr juce::juce_wchar hostDecimalSeparator = ',';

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
    for (const auto& definition : definitions)
    {
        const auto unit = definition.unit;
        const float minimum = definition.minimum, maximum = definition.maximum, fallback = definition.defaultValue;
        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withLabel (unit == Unit::time ? "s" : "%")
                                    .withStringFromValueFunction ([unit] (float value, int) {
                                        return birdsEngine::valueText (unit, value, hostDecimalSeparator);
                                    })
                                    .withValueFromStringFunction (
                                        [unit, minimum, maximum, fallback] (const juce::String& text) {
                                            const auto value = birdsEngine::valueFromText (unit, text);
                                            return value ? juce::jlimit (minimum, maximum, (float) *value) : fallback;
                                        });
        result.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { definition.id, definition.versionHint }, juce::String::fromUTF8 (definition.name),
            juce::NormalisableRange<float> (minimum, maximum, 0.0f, 1.0f, false), fallback, attributes));
    }
    return result;
}
