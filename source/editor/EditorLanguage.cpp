#include "editor/BirdsEditor.h"

#include "language/BirdNames.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

// Putting one interface language into effect: every caption, selector text, tooltip and
// accessible text, the species names, and the writing direction of the whole window.

namespace
{
// Short fader captions, by their key in the parameter table, for the languages that have them; a
// fader shows one only when its full caption does not fit.
struct ShortCaption
{
    const char* key;
    const char* spanish;
    const char* english;
};

const ShortCaption shortCaptions[] {
    { "voiceShort", "", "Voice" },
    { "glideShort", "Desliz.", "Glide" },
    { "attackShort", "", "Atk." },
    { "releaseShort", "Suelta", "Rel." },
    { "driveShort", "Satur.", "Drive" },
    { "timeShort", "Tiempo", "Time" },
    { "feedbackShort", "Retorno", "Feedbk." },
    { "spaceShort", "Reverb", "Reverb" },
    { "gainShort", "Nivel", "Gain" },
};

const std::array<const char*, birdsEngine::ParameterTable::sectionCount> sectionKeys {
    "sectionVoice", "sectionEnvelope", "sectionEffects", "sectionOutput"
};

} // namespace

juce::String BirdsEditor::shortCaption (const juce::String& route, const juce::String& key)
{
    // Exact routes only: a regional variant added later gets no borrowed abbreviations.
    const bool spanish = route == "es" || route == "es-ES";
    if (! spanish && route != "en")
        return {};
    for (const auto& entry : shortCaptions)
        if (key == entry.key)
            return juce::String::fromUTF8 (spanish ? entry.spanish : entry.english);
    return {};
}

juce::StringArray BirdsEditor::shortCaptionKeys()
{
    juce::StringArray keys;
    for (const auto& entry : shortCaptions)
        keys.add (entry.key);
    return keys;
}

void BirdsEditor::applyLanguage (int index)
{
    if (index == shownLanguage)
        return;
    shownLanguage = index;

    const auto& languages = BirdsLanguages::get();
    const auto& language = languages.at (index);
    auto text = [&] (const char* key) { return languages.text (index, key); };

    look.rightToLeft = language.rightToLeft;
    look.language = language.route;
    const auto justification = language.rightToLeft ? juce::Justification::centredRight
                                                    : juce::Justification::centredLeft;

    speciesLabel.setText (text ("species"), juce::dontSendNotification);
    languageLabel.setText (text ("language"), juce::dontSendNotification);
    for (auto* label : { &speciesLabel, &languageLabel, &scientificLabel })
        label->setJustificationType (justification);

    languageBox.setTitle (languageLabel.getText());
    languageBox.setTooltip (languageLabel.getText() + dot + language.native);
    // An index outside the catalogue reads as its first entry; the selector shows that entry.
    languageBox.setSelectedId (juce::isPositiveAndBelow (index, languages.count()) ? index + 1 : 1,
                               juce::dontSendNotification);

    speciesBox.setTitle (speciesLabel.getText());
    speciesBox.setTextWhenNoChoicesAvailable (text ("emptyBank"));
    speciesBox.setTextWhenNothingSelected (text ("emptyBank"));

    const int selected = speciesBox.getSelectedId();
    juce::StringArray scientific;
    for (int i = 0; i < speciesNames.size(); ++i)
        scientific.add (processor.speciesScientific (i));
    for (int i = 0; i < speciesNames.size(); ++i)
    {
        const bool shared = scientific[i].isNotEmpty()
                            && (scientific.indexOf (scientific[i]) < i
                                || scientific.indexOf (scientific[i], false, i + 1) >= 0);
        speciesBox.changeItemText (i + 1, speciesDisplayName (scientific[i], speciesNames[i], language.route, shared));
    }
    // Selecting the same item again puts its new text on show.
    speciesBox.setSelectedId (selected, juce::dontSendNotification);
    speciesBox.setJustificationType (justification);
    languageBox.setJustificationType (justification);

    for (size_t s = 0; s < sectionTitles.size(); ++s)
        sectionTitles[s] = text (sectionKeys[s]);

    const auto help = text ("faderHelp");
    for (size_t k = 0; k < faders.size(); ++k)
        faders[k].setCopy (text (controls[k].definition->captionKey), help, language.rightToLeft,
                           shortCaption (language.route, controls[k].definition->shortCaptionKey));
    pad.setCopy (index);

    previewButton.setButtonText (text ("preview"));
    previewButton.setTitle (text ("preview"));
    previewButton.setDescription (text ("previewHelp"));
    previewButton.setTooltip (text ("previewHelp"));

    keyboard.setTitle (text ("keyboard"));
    keyboard.setTooltip (text ("keyboard"));

    // Every child, the selectors' texts included, is placed and drawn again with the look's new
    // direction and regional faces.
    sendLookAndFeelChange();

    shownSpecies = -2;
    refreshSpecies();

    resized();
    repaint();
}
