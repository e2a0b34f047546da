#include "DemoBank.h"

#include "BankError.h"
#include "DemoVoices.h"
#include "species/BirdSpecies.h"

namespace banktool
{
std::map<juce::String, juce::String> readArgentineNames (const juce::File& document)
{
    const auto origin = document.getFullPathName();
    if (! document.existsAsFile())
        throw BankError ((origin + ": species-name document not found").toStdString());
    juce::FileInputStream in (document);
    if (! in.openedOk())
        throw BankError ((origin + ": cannot read the species-name document").toStdString());
    juce::var parsed;
    if (const auto result = juce::JSON::parse (in.readEntireStreamAsString(), parsed); result.failed())
        throw BankError ((origin + ": not valid JSON: " + result.getErrorMessage()).toStdString());
    const auto* taxa = parsed.getProperty ("taxa", {}).getArray();
    if (taxa == nullptr)
        throw BankError ((origin + ": no \"taxa\" array").toStdString());

    std::map<juce::String, juce::String> names;
    for (const auto& taxon : *taxa)
    {
        const auto label = taxon.getProperty ("labels", {}).getProperty ("es", {});
        if (label.isString() && label.toString().trim().isNotEmpty())
            names[taxon.getProperty ("scientific", {}).toString()] = label.toString().trim();
    }
    return names;
}

std::vector<BankRecording> demoRecordings (const std::map<juce::String, juce::String>& names,
                                           const std::function<void (int, const juce::String&)>& progress)
{
    std::vector<BankRecording> recordings;
    int done = 0;
    for (const auto& voice : demo::voices())
    {
        BankRecording r;
        r.scientific = juce::String::fromUTF8 (voice.scientific);
        r.id = BirdSpecies::identifierFor (r.scientific);
        const auto named = names.find (r.scientific);
        r.name = named != names.end() ? named->second : juce::String::fromUTF8 (voice.name);
        r.attribution = democredit::attribution;
        r.license = democredit::license;
        r.source = democredit::source;
        r.modifications = democredit::modifications;
        const auto samples = demo::synthesise (voice);
        r.audio.setSize (1, (int) samples.size());
        r.audio.copyFrom (0, 0, samples.data(), (int) samples.size());
        r.sampleRate = demo::Phrase::sampleRate;
        recordings.push_back (std::move (r));
        if (progress)
            progress (++done, recordings.back().id);
    }
    return recordings;
}
} // namespace banktool
