#include "state/BirdsStateVersion.h"

#include "state/BirdsStateFormat.h"

namespace
{
// A version is a small number; longer text is not one of ours.
constexpr int versionDigits = 6;

// 1 to 2: a parameter the state lacks (the later controls, in the oldest states) takes its default.
void addMissingParameters (juce::XmlElement& state, const BirdsStateVersion::Defaults& defaults)
{
    for (const auto& [id, value] : defaults)
    {
        bool present = false;
        for (const auto* param : state.getChildWithTagNameIterator (BirdsStateFormat::param))
            present = present || param->getStringAttribute (BirdsStateFormat::id) == id;
        if (present)
            continue;
        auto* param = state.createNewChildElement (BirdsStateFormat::param);
        param->setAttribute (BirdsStateFormat::id, id);
        param->setAttribute (BirdsStateFormat::value, value);
    }
}

using Step = void (*) (juce::XmlElement&, const BirdsStateVersion::Defaults&);

// Entry n brings a state of version n + 1 to version n + 2.
constexpr Step steps[] = {
    addMissingParameters, // 1 -> 2
};
static_assert (std::size (steps) == BirdsStateVersion::current - 1, "one step per version before the current one");
} // namespace

int BirdsStateVersion::of (const juce::XmlElement& state)
{
    const auto text = state.getStringAttribute (attribute);
    if (text.isEmpty() || text.length() > versionDigits || ! text.containsOnly ("0123456789"))
        return 1;
    return juce::jmax (1, text.getIntValue());
}

void BirdsStateVersion::migrate (juce::XmlElement& state, const Defaults& defaults)
{
    const int version = of (state);
    if (version > current)
        return;
    for (int v = version; v < current; ++v)
        steps[v - 1](state, defaults);
    state.setAttribute (attribute, current);
}
