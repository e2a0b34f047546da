#include "language/BirdNames.h"

#include "BirdsData.h"

namespace
{
// The four languages whose tag differs from their route: labels are stored under the route.
constexpr const char* tagRoutes[][2] = {
    { "es-AR", "es" },
    { "pt-BR", "pt" },
    { "zh-Hans", "zh" },
    { "pa-Guru", "pa" },
};
} // namespace

BirdNames::BirdNames (const juce::var& document)
{
    const auto* taxa = document.getProperty ("taxa", {}).getArray();
    if (taxa == nullptr)
        return;

    for (const auto& taxon : *taxa)
    {
        const auto labels = taxon.getProperty ("labels", {});
        auto* object = labels.getDynamicObject();
        if (object == nullptr)
            continue;

        auto& species = names.try_emplace (taxon.getProperty ("scientific", {}).toString(), true).first->second;
        for (const auto& property : object->getProperties())
            species.set (property.name.toString(), property.value.toString());
    }
}

juce::String BirdNames::localized (const juce::String& scientific, const juce::String& route) const
{
    const auto entry = names.find (scientific);
    if (entry == names.end())
        return scientific;

    auto key = route.trim().replaceCharacter ('_', '-');
    for (const auto& mapping : tagRoutes)
    {
        if (key.equalsIgnoreCase (mapping[0]))
        {
            key = mapping[1];
            break;
        }
    }

    return entry->second.getValue (key, scientific);
}

namespace
{
const BirdNames& processNames()
{
    static const BirdNames names (
        juce::JSON::parse (juce::String::fromUTF8 (BirdsData::birdnames_json, BirdsData::birdnames_jsonSize)));
    return names;
}
} // namespace

juce::String localizedSpeciesName (const juce::String& scientific, const juce::String& route)
{
    return processNames().localized (scientific, route);
}

juce::String speciesDisplayName (const juce::String& scientific, const juce::String& bankName,
                                 const juce::String& route, bool sharedSpecies)
{
    if (scientific.isNotEmpty() && ! (sharedSpecies && bankName.trim().isNotEmpty()))
        if (const auto common = processNames().localized (scientific, route); common != scientific)
            return common;
    return bankName.trim().isNotEmpty() ? bankName : scientific;
}
