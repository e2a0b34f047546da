#include "language/BirdsLanguages.h"

#include "BirdsData.h"

namespace
{
juce::var readJson (const char* data, int size)
{
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

// Codes that systems still report for languages the catalogue files under another route.
constexpr const char* aliases[][2] = {
    { "nb", "no" },  { "iw", "he" },        { "in", "id" },        { "yi", "ydd" },     { "tl", "fil" },
    { "qu", "quz" }, { "yue", "yue-Hant" }, { "cmn", "cmn-Hans" }, { "sr", "sr-Latn" }, { "tlh", "tlh-Latn" },
};
} // namespace

const BirdsLanguages& BirdsLanguages::get()
{
    static const BirdsLanguages catalog (
        readJson (BirdsData::languageoptions_json, BirdsData::languageoptions_jsonSize),
        readJson (BirdsData::birdscopy_json, BirdsData::birdscopy_jsonSize));
    return catalog;
}

BirdsLanguages::BirdsLanguages (const juce::var& options, juce::var copyDocument) : copy (std::move (copyDocument))
{
    if (const auto* list = options.getArray())
    {
        languages.reserve ((size_t) list->size());
        for (const auto& element : *list)
        {
            BirdLanguage language;
            language.route = element.getProperty ("route", {}).toString();
            language.tag = element.getProperty ("tag", {}).toString();
            language.native = element.getProperty ("native", {}).toString();
            language.rightToLeft = element.getProperty ("dir", {}).toString() == "rtl";
            languages.push_back (std::move (language));
        }
    }
}

const BirdLanguage& BirdsLanguages::at (int index) const noexcept
{
    static const BirdLanguage empty;
    if (languages.empty())
        return empty;
    return (size_t) (unsigned int) index < languages.size() ? languages[(size_t) index] : languages.front();
}

int BirdsLanguages::match (const juce::String& candidate) const
{
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i].route.equalsIgnoreCase (candidate) || languages[i].tag.equalsIgnoreCase (candidate))
            return (int) i;
    return -1;
}

int BirdsLanguages::indexFor (const juce::String& code) const
{
    // Locale strings come as "ll_RR.charset@modifier"; only "ll-RR" matters here.
    const auto clean = code.trim()
                           .replaceCharacter ('_', '-')
                           .upToFirstOccurrenceOf (".", false, false)
                           .upToFirstOccurrenceOf ("@", false, false);

    // Walk from the full code to ever shorter parents: "zh-Hant-TW", "zh-Hant", "zh".
    for (auto candidate = clean; candidate.isNotEmpty();)
    {
        if (const int found = match (candidate); found >= 0)
            return found;
        if (! candidate.containsChar ('-'))
            break;
        const auto parent = candidate.upToLastOccurrenceOf ("-", false, false);
        const auto region = candidate.fromLastOccurrenceOf ("-", false, false);
        // Taiwan, Hong Kong and Macao write Chinese in traditional characters.
        if (parent.equalsIgnoreCase ("zh")
            && (region.equalsIgnoreCase ("TW") || region.equalsIgnoreCase ("HK") || region.equalsIgnoreCase ("MO")))
            return match ("zh-Hant");
        candidate = parent;
    }

    const auto primary = clean.upToFirstOccurrenceOf ("-", false, false).toLowerCase();
    for (const auto& alias : aliases)
        if (primary == alias[0])
            return match (alias[1]);
    return -1;
}

int BirdsLanguages::systemIndexFor (const juce::String& displayLanguage, const juce::String& userLanguage,
                                    const juce::String& userRegion) const
{
    if (const int found = indexFor (displayLanguage); found >= 0)
        return found;
    if (const int found = indexFor (userLanguage + "-" + userRegion); found >= 0)
        return found;
    return 0;
}

int BirdsLanguages::systemIndex() const
{
    return systemIndexFor (juce::SystemStats::getDisplayLanguage(), juce::SystemStats::getUserLanguage(),
                           juce::SystemStats::getUserRegion());
}

int BirdsLanguages::preferredIndex (const juce::String& first, const juce::String& second) const
{
    if (const int found = indexFor (first); found >= 0)
        return found;
    if (const int found = indexFor (second); found >= 0)
        return found;
    return 0;
}

juce::String BirdsLanguages::text (int index, const juce::String& key) const
{
    const auto& route = at (index).route;
    if (route.isEmpty() || key.isEmpty())
        return {};
    return copy.getProperty (juce::Identifier (route), {}).getProperty (juce::Identifier (key), {}).toString();
}
