#include "BankCheck.h"

#include "SoundWarnings.h"
#include "bank/BankRules.h"
#include "bank/BirdBank.h"
#include "species/BirdSpecies.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>

namespace banktool
{
bool isZipFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    char magic[4] = {};
    return in.read (magic, 4) == 4 && magic[0] == 'P' && magic[1] == 'K'
           && ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

CheckReport checkBank (const juce::File& bank)
{
    CheckReport report;
    auto fatal = [&] (const juce::String& why) { report.findings.push_back ({ true, why }); };
    auto warn = [&] (const juce::String& why) { report.findings.push_back ({ false, why }); };
    auto fatalAll = [&] (const bankrules::Faults& faults, const juce::String& who) {
        for (const auto& fault : faults)
            fatal (who + fault.text);
    };

    if (! bank.existsAsFile())
    {
        fatal (bank.isDirectory() ? "it is a folder, not a bank file" : "no such file");
        return report;
    }
    if (! juce::FileInputStream (bank).openedOk())
    {
        fatal ("the file cannot be read");
        return report;
    }
    if (! isZipFile (bank))
    {
        fatal ("not a ZIP archive");
        return report;
    }
    juce::ZipFile zip (bank);
    bankrules::Faults faults;
    const auto catalogue = bankrules::readCatalogue (zip, faults);
    const auto* items = faults.empty() ? bankrules::recordingsOf (catalogue, faults) : nullptr;
    if (items == nullptr)
    {
        fatalAll (faults, {});
        return report;
    }

    std::map<juce::String, int> ids;
    for (int i = 0; i < items->size(); ++i)
    {
        const auto& item = items->getReference (i);
        const auto id = bankrules::field (item, bankrules::key::id);
        const auto who = "entry " + juce::String (i + 1) + (id.isNotEmpty() ? " (id \"" + id + "\")" : juce::String());
        faults.clear();
        BirdRecording recording;
        bankrules::readRecording (zip, item, false, faults, &recording);
        fatalAll (faults, who + ": ");
        if (! item.isObject())
            continue;
        if (faults.empty())
            for (const auto& warning : soundWarnings (recording.audio, recording.sampleRate))
                warn (who + ": " + warning);

        if (id.isEmpty())
            warn (who + ": no \"id\"; saved sessions cannot find this recording");
        else if (auto earlier = ids.find (id); earlier != ids.end())
            warn (who + ": the id is already used by entry " + juce::String (earlier->second)
                  + "; saved sessions find only the first");
        else
            ids[id] = i + 1;
        const auto scientific = bankrules::field (item, bankrules::key::scientific);
        if (bankrules::field (item, bankrules::key::name).isEmpty() && scientific.isEmpty())
            warn (who + ": no \"name\" and no \"scientific\"; the species list shows an empty line");
        if (scientific.isNotEmpty() && BirdSpecies::withScientificName (scientific) == nullptr)
            warn (who + ": scientific name \"" + scientific + "\" is not one the editor can draw; it shows no bird");
    }

    // The loader reads each entry by the same rules, stopping at the first fault: it loads every
    // recording exactly when no entry has one. One entry is held at a time here.
    const bool anyFatal = std::any_of (report.findings.begin(), report.findings.end(),
                                       [] (const Finding& f) { return f.fatal; });
    report.recordings = anyFatal ? 0 : items->size();
    return report;
}
} // namespace banktool
