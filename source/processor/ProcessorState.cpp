#include "processor/BirdsProcessor.h"

#include "language/BirdsLanguages.h"
#include "state/BirdsPresetKind.h"
#include "state/BirdsStateCheck.h"
#include "state/BirdsStateVersion.h"

#include <cmath>
#include <optional>

// Saved state, the interface language and the species texts for the editor.

namespace
{
// A route is a few letters; anything longer in the language file is not ours.
constexpr juce::int64 languageFileLimit = 128;
constexpr const char* languageAttribute = "uiLanguage";
constexpr const char* birdAttribute = "birdID";
// The children the parameter tree writes, one per parameter.
constexpr const char* paramTag = "PARAM";
constexpr const char* idAttribute = "id";
constexpr const char* valueAttribute = "value";

// The language file's text, or nothing when it is missing, too long or unreadable. At most one
// byte past the limit is read, so that a file growing meanwhile is still refused.
juce::String readLanguageFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > languageFileLimit)
        return {};
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, languageFileLimit + 1);
    if ((juce::int64) bytes.getSize() > languageFileLimit)
        return {};
    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}

// The value a saved state gives a parameter: that of its first PARAM, when it is a plain number.
std::optional<double> savedValue (const juce::XmlElement& xml, const juce::String& id)
{
    for (const auto* param : xml.getChildWithTagNameIterator (paramTag))
        if (param->getStringAttribute (idAttribute) == id)
            return BirdsStateCheck::number (param->getStringAttribute (valueAttribute));
    return {};
}

// Each parameter with its default, for the steps that bring an older state up to this version.
BirdsStateVersion::Defaults parameterDefaults (juce::AudioProcessorValueTreeState& parameters)
{
    BirdsStateVersion::Defaults defaults;
    for (const auto& current : parameters.state)
    {
        const auto id = current.getProperty (idAttribute).toString();
        if (const auto* parameter = parameters.getParameter (id))
            defaults.emplace_back (id, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }
    return defaults;
}

// The parameter tree a saved state restores: one PARAM per parameter, in the tree's own order, and
// nothing else, so junk in the state is neither kept nor saved again. A parameter whose value is
// missing (only a state of a newer version may lack one), not a plain number of sane length
// or not finite gets its default. The bird is restored by identity, so a bank in another order or a
// damaged species value still restores the same bird; a factory preset keeps the bird as it is.
juce::ValueTree restoredParameters (juce::AudioProcessorValueTreeState& parameters, const BirdBank& bank,
                                    const juce::XmlElement& xml, bool keepBird)
{
    const int bird = bank.find (xml.getStringAttribute (birdAttribute));
    juce::ValueTree restored (parameters.state.getType());
    for (const auto& current : parameters.state)
    {
        const auto id = current.getProperty (idAttribute).toString();
        const auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            continue;
        // A number outside the range is kept as the value in effect, so the next save writes that.
        auto value = savedValue (xml, id).value_or (parameter->convertFrom0to1 (parameter->getDefaultValue()));
        if (id == BirdsProcessor::speciesId && keepBird)
            value = parameter->convertFrom0to1 (parameter->getValue());
        else if (id == BirdsProcessor::speciesId && bird >= 0)
            value = bird;
        value = parameter->getNormalisableRange().snapToLegalValue ((float) value);
        juce::ValueTree param (paramTag);
        param.setProperty (idAttribute, id, nullptr);
        param.setProperty (valueAttribute, value, nullptr);
        restored.appendChild (param, nullptr);
    }
    return restored;
}
} // namespace

int BirdsProcessor::resolveLanguage (const juce::File& file)
{
    const auto& languages = BirdsLanguages::get();
    if (const auto saved = readLanguageFile (file).trim(); saved.isNotEmpty())
        if (const int index = languages.indexFor (saved); index >= 0)
            return index;
    return languages.systemIndex();
}

juce::String BirdsProcessor::language() const
{
    return BirdsLanguages::get().at (languageIndex.load()).route;
}

int BirdsProcessor::languageSelection() const
{
    return languageIndex.load();
}

void BirdsProcessor::setLanguage (const juce::String& code)
{
    const auto& languages = BirdsLanguages::get();
    const int index = languages.indexFor (code);
    if (index < 0)
        return;
    const int previous = languageIndex.exchange (index);

    // Remembered for the next instance; a folder that cannot be made or a file that cannot be
    // written only costs that memory.
    if (languageFile != juce::File() && languageFile.getParentDirectory().createDirectory())
        languageFile.replaceWithText (languages.at (index).route, false, false, "\r\n");

    // The language is part of the saved state, so the host's project now differs from its file.
    if (index != previous)
        updateHostDisplay (ChangeDetails {}.withNonParameterStateChanged (true));
}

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
    // A host may have handed a parameter NaN, which plays as the default: save what plays, and never
    // give the framework's number writer a value it cannot write.
    for (auto child : state)
        if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
            if (! std::isfinite ((double) child.getProperty ("value")))
                child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    state.setProperty (BirdsStateVersion::attribute, BirdsStateVersion::current, nullptr);
    state.setProperty (languageAttribute, language(), nullptr);
    if (const auto* recording = bank->at (speciesIndex()))
        state.setProperty (birdAttribute, recording->id, nullptr);
    if (auto xml = state.createXml())
    {
        writePerformanceState (*xml);
        copyXmlToBinary (*xml, destination);
    }
}

void BirdsProcessor::setStateInformation (const void* data, int size)
{
    // Bytes that are not a state of ours never reach the parser.
    const auto xml = juce::parseXML (BirdsStateCheck::xmlText (data, size));
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;
    BirdsStateVersion::migrate (*xml, parameterDefaults (parameters));
    const bool soundOnly = xml->getStringAttribute (BirdsPresetKind::attribute) == BirdsPresetKind::factory;

    // The language of the project; the per-user file keeps the user's own choice.
    if (const int index = BirdsLanguages::get().indexFor (xml->getStringAttribute (languageAttribute));
        index >= 0 && ! soundOnly)
        languageIndex.store (index);

    parameters.replaceState (restoredParameters (parameters, *bank, *xml, soundOnly));
    // A factory preset sets the sound alone: the learned controllers and the editor's size stay.
    if (! soundOnly)
        readPerformanceState (*xml);
    bank->prioritise (speciesIndex());
}
