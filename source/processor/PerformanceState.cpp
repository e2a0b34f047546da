#include "processor/BirdsProcessor.h"

#include "state/BirdsStateCheck.h"

#include <cmath>

// What the saved state keeps beside the parameters: the MIDI controllers learned over the fixed map
// and the editor's size. Both are elements of their own, which versions before them never read.

namespace
{
constexpr const char* controllersTag = "CONTROLLERS";
constexpr const char* controllerTag = "CC";
constexpr const char* numberAttribute = "number";
constexpr const char* idAttribute = "id";
constexpr const char* editorTag = "EDITOR";
constexpr const char* widthAttribute = "width";
constexpr const char* heightAttribute = "height";
constexpr int largestEditorSide = 16384; // a size beyond any screen is no size to open at

int rowOf (const juce::String& id)
{
    for (size_t row = 0; row < BirdsProcessor::definitions.size(); ++row)
        if (id == BirdsProcessor::definitions[row].id)
            return (int) row;
    return -1;
}
} // namespace

void BirdsProcessor::writePerformanceState (juce::XmlElement& xml) const
{
    const auto& map = engine.getControllerMap();
    juce::XmlElement* controllers = nullptr;
    for (int row = 0; row < parameterCount; ++row)
        if (const int number = map.learnedController (row); number != birdsEngine::ControllerMap::none)
        {
            if (controllers == nullptr)
                controllers = xml.createNewChildElement (controllersTag);
            auto* controller = controllers->createNewChildElement (controllerTag);
            controller->setAttribute (numberAttribute, number);
            controller->setAttribute (idAttribute, definitions[(size_t) row].id);
        }

    if (const auto size = editorSize(); size.first > 0)
    {
        auto* editor = xml.createNewChildElement (editorTag);
        editor->setAttribute (widthAttribute, size.first);
        editor->setAttribute (heightAttribute, size.second);
    }
}

void BirdsProcessor::readPerformanceState (const juce::XmlElement& xml)
{
    // The project's own assignments replace the ones in effect; a project saved before there were any
    // has none.
    auto& map = engine.getControllerMap();
    map.forgetAll();
    if (const auto* controllers = xml.getChildByName (controllersTag))
    {
        // One learned controller per parameter at most: more entries than parameters are not ours.
        int seen = 0;
        for (const auto* controller : controllers->getChildWithTagNameIterator (controllerTag))
        {
            if (++seen > parameterCount)
                break;
            const auto number = BirdsStateCheck::number (controller->getStringAttribute (numberAttribute));
            const int row = rowOf (controller->getStringAttribute (idAttribute));
            if (number && row >= 0 && *number == std::floor (*number) && *number >= 0.0 && *number < 128.0)
                map.assign ((int) *number, row);
        }
    }

    if (const auto* editor = xml.getChildByName (editorTag))
    {
        const int width = editor->getIntAttribute (widthAttribute), height = editor->getIntAttribute (heightAttribute);
        if (width > 0 && height > 0 && width <= largestEditorSide && height <= largestEditorSide)
            setEditorSize (width, height);
    }
}

std::pair<int, int> BirdsProcessor::editorSize() const noexcept
{
    return { editorWidth.load(), editorHeight.load() };
}

void BirdsProcessor::setEditorSize (int width, int height) noexcept
{
    editorWidth.store (width);
    editorHeight.store (height);
}

void BirdsProcessor::learnController (int row) noexcept
{
    engine.getControllerMap().learn (row);
}

void BirdsProcessor::cancelLearning() noexcept
{
    engine.getControllerMap().cancelLearning();
}

int BirdsProcessor::learningRow() const noexcept
{
    return engine.getControllerMap().learningRow();
}

void BirdsProcessor::forgetController (int row)
{
    engine.getControllerMap().forget (row);
    controllersChanged();
}

void BirdsProcessor::controllersChanged()
{
    // The assignments are part of the saved state, so the host's project now differs from its file.
    updateHostDisplay (ChangeDetails {}.withNonParameterStateChanged (true));
}

int BirdsProcessor::learnedController (int row) const noexcept
{
    return engine.getControllerMap().learnedController (row);
}
