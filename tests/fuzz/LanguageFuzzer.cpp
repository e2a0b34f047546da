// Language codes and routes from anywhere (the language file, a saved state, the system's locale
// settings) and the species-name lookup, on arbitrary text. A code names one of the languages or
// none; the system's language is always one; a lookup gives a name or the scientific name back.

#include "fuzz/FuzzChecks.h"

#include "language/BirdNames.h"
#include "language/BirdsLanguages.h"
#include "species/BirdSpecies.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

namespace
{
juce::String anyText (FuzzedDataProvider& in)
{
    const auto bytes = in.ConsumeBytes<char> (in.ConsumeIntegralInRange<int> (0, 64));
    return juce::String::createStringFromData (bytes.data(), (int) bytes.size());
}

bool isIdentifier (const juce::String& id)
{
    if (id.isEmpty())
        return true;
    if (id.startsWithChar ('-') || id.endsWithChar ('-') || id.contains ("--"))
        return false;
    return id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using birdsFuzz::require;
    const auto& languages = BirdsLanguages::get();
    FuzzedDataProvider in (data, size);
    const auto code = anyText (in);
    const auto second = anyText (in);
    const auto third = anyText (in);
    const auto rest = in.ConsumeRemainingBytesAsString();
    const auto name = juce::String::createStringFromData (rest.data(), (int) rest.size());

    const int index = languages.indexFor (code);
    require (index >= -1 && index < languages.count(), "a code names a language or none");
    const int system = languages.systemIndexFor (code, second, third);
    require (system >= 0 && system < languages.count(), "the system's language is one of the languages");
    const int preferred = languages.preferredIndex (code, second);
    require (preferred >= -1 && preferred < languages.count(), "a preference names a language or none");
    languages.text (index, code);

    const auto& route = languages.at (index).route;
    for (const auto& candidate : { code, route })
    {
        const auto localized = localizedSpeciesName (name, candidate);
        require (localized.isNotEmpty() || name.isEmpty(), "a species always has a name to show");
    }

    const auto id = BirdSpecies::identifierFor (name);
    require (isIdentifier (id), "an identifier is lower-case letters and digits joined by single hyphens");
    require (BirdSpecies::identifierFor (id) == id, "an identifier is its own identifier");
    for (const auto* species : { BirdSpecies::withScientificName (name), BirdSpecies::withEnglishName (name),
                                 BirdSpecies::withIdentifier (name), BirdSpecies::withIdentifier (id) })
        if (species != nullptr)
            require (species->commonName (route).isNotEmpty(), "a known species has a name in every language");
    return 0;
}
