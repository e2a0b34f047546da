#include "CatalogueStart.h"

#include "BankError.h"
#include "bank/BankRules.h"
#include "species/BirdSpecies.h"

#include <set>

namespace banktool
{
namespace
{
const char* const recordingPatterns = "*.wav;*.flac;*.ogg;*.oga;*.aif;*.aiff;*.WAV;*.FLAC;*.OGG;*.AIF;*.AIFF";

// Lower-case letters and digits with every other run as one space, for matching names in file names.
juce::String words (const juce::String& text)
{
    return " " + BirdSpecies::identifierFor (text).replaceCharacter ('-', ' ') + " ";
}

const BirdSpecies* guessSpecies (const juce::String& fileName)
{
    const auto name = words (fileName);
    for (const auto& species : BirdSpecies::all)
        if (name.contains (words (species.scientific)) || name.contains (words (species.english)))
            return &species;
    return nullptr;
}
} // namespace

juce::String csvField (const juce::String& text)
{
    if (! text.containsAnyOf (",;\t\"\r\n") && text == text.trim())
        return text;
    return "\"" + text.replace ("\"", "\"\"") + "\"";
}

juce::String startingCatalogue (const juce::File& folder)
{
    if (! folder.isDirectory())
        throw BankError ((folder.getFullPathName() + ": no such folder").toStdString());
    auto files = folder.findChildFiles (juce::File::findFiles, true, recordingPatterns);
    files.sort();
    if (files.isEmpty())
        throw BankError (
            (folder.getFullPathName() + ": no recordings here (WAV, FLAC, Ogg Vorbis or AIFF files)").toStdString());

    namespace key = bankrules::key;
    juce::StringArray header;
    for (const auto* column : bankrules::textKeys)
        header.add (column);
    header.add ("file");
    juce::String text = header.joinIntoString (",") + "\n";

    std::set<juce::String> ids;
    for (const auto& file : files)
    {
        const auto base = file.getFileNameWithoutExtension();
        auto id = BirdSpecies::identifierFor (base);
        if (id.isEmpty())
            id = "recording";
        const auto stem = id;
        for (int n = 2; ids.count (id) != 0; ++n)
            id = stem + "-" + juce::String (n);
        ids.insert (id);
        const auto* species = guessSpecies (base);
        juce::StringArray row { id, base, species != nullptr ? juce::String (species->scientific) : juce::String() };
        for (int i = 0; i < 4; ++i)
            row.add ({});
        row.add (file.getRelativePathFrom (folder));
        for (auto& field : row)
            field = csvField (field);
        text << row.joinIntoString (",") << "\n";
    }
    return text;
}
} // namespace banktool
