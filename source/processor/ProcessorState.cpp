#include "processor/BirdsProcessor.h"

// Saved state and the interface language.
// (Interim: the language catalogue is not wired in yet; the language stays index 0.)

int BirdsProcessor::resolveLanguage (const juce::File&) { return 0; }

juce::String BirdsProcessor::language() const { return "es"; }

int BirdsProcessor::languageSelection() const { return languageIndex.load(); }

void BirdsProcessor::setLanguage (const juce::String&) {}

juce::String BirdsProcessor::speciesScientific (int index) const
{
    if (const auto* recording = bank->at (index))
        return recording->scientific;
    return {};
}

juce::String BirdsProcessor::speciesCredit (int index) const
{
    if (const auto* recording = bank->at (index))
        return recording->credit;
    return installHint;
}

void BirdsProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = parameters.copyState();
    state.setProperty ("uiLanguage", language(), nullptr);
    const int species = (int) std::nearbyint (rawParameters[0]->load());
    if (const auto* recording = bank->at (species))
        state.setProperty ("birdID", recording->id, nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void BirdsProcessor::setStateInformation (const void* data, int size)
{
    auto xml = getXmlFromBinary (data, size);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;
    auto tree = juce::ValueTree::fromXml (*xml);
    if (const int found = bank->find (tree.getProperty ("birdID").toString()); found >= 0)
        for (auto child : tree)
            if (child.getProperty ("id").toString() == speciesId)
                child.setProperty ("value", found, nullptr);
    for (int row = firstVersion2Row; row < parameterCount; ++row)
    {
        const auto& definition = definitions[(size_t) row];
        if (! tree.getChildWithProperty ("id", definition.id).isValid())
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", definition.id, nullptr);
            param.setProperty ("value", (double) definition.defaultValue, nullptr);
            tree.appendChild (param, nullptr);
        }
    }
    parameters.replaceState (tree);
}
