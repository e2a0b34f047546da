#include "processor/BirdsProcessor.h"

#include "language/BirdsLanguages.h"

#include <cmath>

// Saved state, the interface language and the species texts for the editor.

namespace
{
// A route is a few letters; anything longer in the language file is not ours.
constexpr juce::int64 languageFileLimit = 128;
constexpr const char* languageAttribute = "uiLanguage";
constexpr const char* birdAttribute = "birdID";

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
    state.setProperty (languageAttribute, language(), nullptr);
    if (const auto* recording = bank->at (speciesIndex()))
        state.setProperty (birdAttribute, recording->id, nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void BirdsProcessor::setStateInformation (const void* data, int size)
{
    auto xml = getXmlFromBinary (data, size);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;
    auto tree = juce::ValueTree::fromXml (*xml);

    // The language of the project; the per-user file keeps the user's own choice.
    if (const int index = BirdsLanguages::get().indexFor (tree.getProperty (languageAttribute).toString()); index >= 0)
        languageIndex.store (index);

    // A value that is not a finite number is data we cannot use: that parameter keeps its value.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (const auto value = tree.getChild (i).getProperty ("value"); ! std::isfinite ((double) value))
            tree.removeChild (i, nullptr);

    // The bird by identity, so that a bank in another order still restores the same bird.
    if (const int found = bank->find (tree.getProperty (birdAttribute).toString()); found >= 0)
        for (auto child : tree)
            if (child.getProperty ("id").toString() == speciesId)
                child.setProperty ("value", found, nullptr);

    // States saved before the second set of controls existed restore those to their defaults.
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
