#include "plugin/BirdsPlugin.h"

#include "editor/BirdsEditor.h"

juce::AudioProcessorEditor* BirdsPlugin::createEditor()
{
    return new BirdsEditor (*this, juce::KeyPress::isKeyCurrentlyDown);
}

bool BirdsPlugin::hasEditor() const
{
    return true;
}

// What every format's wrapper creates.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BirdsPlugin();
}
