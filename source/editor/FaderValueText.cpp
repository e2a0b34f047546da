#include "editor/BirdsEditor.h"

#include "engine/ParameterText.h"

// The faders' value texts are the parameters' own (see ParameterText.h); typed text that is no
// number reads as 0 here, for the callers that need a number whatever the text.

juce::String BirdsEditor::formatValue (double value, bool isTime)
{
    return birdsEngine::valueText (isTime ? ParameterTable::Unit::time : ParameterTable::Unit::percent, value);
}

double BirdsEditor::parseValue (const juce::String& text, bool isTime)
{
    return birdsEngine::valueFromText (isTime ? ParameterTable::Unit::time : ParameterTable::Unit::percent, text)
        .value_or (0.0);
}
