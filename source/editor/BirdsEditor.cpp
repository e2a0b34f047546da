#include "editor/BirdsEditor.h"

#include "editor/LogoImage.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <BirdsData.h>

// Construction of the window: its parts in their order, their identifiers, focus order and
// colours, and the attachments that bind the selectors and faders to the parameters.

namespace
{
std::array<BirdsEditor::Control, BirdsEditor::faderCount> panelControls()
{
    std::array<BirdsEditor::Control, BirdsEditor::faderCount> controls {};
    for (int position = 0; position < BirdsEditor::faderCount; ++position)
    {
        const int row = birdsEngine::ParameterTable::rowAtFader (position);
        const auto& definition = birdsEngine::ParameterTable::definitions[(size_t) row];
        controls[(size_t) position] = { row, definition.id, &definition };
    }
    return controls;
}
} // namespace

const std::array<BirdsEditor::Control, BirdsEditor::faderCount> BirdsEditor::controls = panelControls();

namespace
{
constexpr int tooltipDelayMs = 650;
constexpr float captionHeight = 11.5f;
constexpr float captionKerning = 0.08f;
constexpr float scientificHeight = 16.0f;

// Focus order: the language first, then the species, the pad, the listen button, the faders, the keyboard.
constexpr int languageFocus = 1, speciesFocus = 2, padFocus = 3, previewFocus = 4, firstFaderFocus = 5,
              keyboardFocus = 18;

constexpr int lowestKey = 36, highestKey = 96, middleCOctave = 3;
constexpr float pressedKeyAlpha = 0.87f, hoveredKeyAlpha = 0.4f;

struct Logo
{
    const char* id;
    const char* name;
    const char* data;
    int size;
};

const std::array<Logo, 2> logoTable { {
    { "brand-studio", "Plovek Company", BirdsData::studio_png, BirdsData::studio_pngSize },
    { "brand-virtanello", "Virtanello Zorvel", BirdsData::brand_png, BirdsData::brand_pngSize },
} };

// Tabbing walks the focus order; a click on a part that takes no keys (the background, the
// keyboard, a logo) leaves the focus where it was instead of handing it to the first selector.
struct ClickKeepsFocus final : juce::KeyboardFocusTraverser
{
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};
} // namespace

BirdsEditor::BirdsEditor (BirdsProcessor& owner, bool (*isKeyDown) (int))
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      pad (owner, isKeyDown),
      keyboard (owner.getKeyboardState(), juce::MidiKeyboardComponent::horizontalKeyboard),
      tooltips (this, tooltipDelayMs),
      speciesNames (owner.getBank().names())
{
    look.setColour (juce::ComboBox::backgroundColourId, palette::deep);
    look.setColour (juce::ComboBox::textColourId, palette::ink);
    look.setColour (juce::ComboBox::arrowColourId, palette::accent);
    look.setColour (juce::ComboBox::outlineColourId, palette::rule);
    look.setColour (juce::ComboBox::focusedOutlineColourId, palette::accent);
    look.setColour (juce::PopupMenu::backgroundColourId, palette::deep);
    look.setColour (juce::PopupMenu::textColourId, palette::ink);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    look.setColour (juce::PopupMenu::highlightedTextColourId, palette::deep);
    look.menuParent = this;
    setLookAndFeel (&look);
    setOpaque (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    addLogos();
    title.setComponentID ("product-title");
    title.setTitle ("Zorvel Birds");
    addAndMakeVisible (title);
    setUpLabels();
    setUpSelectors();
    setUpFaders();

    previewButton.setComponentID ("preview");
    previewButton.setExplicitFocusOrder (previewFocus);
    previewButton.setColour (juce::TextButton::buttonColourId, palette::accent);
    previewButton.setColour (juce::TextButton::textColourOffId, palette::deep);
    previewButton.onStateChange = [this] { previewStateChanged(); };
    // The note follows the press. Were the click to come on release, the framework would flash the
    // button down once more after a press too short to have been painted, and replay the note.
    previewButton.setTriggeredOnMouseDown (true);
    addAndMakeVisible (previewButton);

    setUpKeyboard();
    setUpControlMenus();

    if (speciesAttachment != nullptr)
        speciesAttachment->sendInitialUpdate();
    applyLanguage (processor.languageSelection());
    scene.setActivity (processor.activity.load(), (unsigned long) processor.notesStarted.load());

    // The size it had when the project or the app was saved, else the default (read first: setting
    // the limits resizes the window, which records its size).
    const auto [width, height] = processor.editorSize();
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (width > 0 ? juce::jlimit (minimumWidth, maximumWidth, width) : defaultWidth,
             height > 0 ? juce::jlimit (minimumHeight, maximumHeight, height) : defaultHeight);
    showingChanged();
}

void BirdsEditor::addLogos()
{
    for (size_t i = 0; i < logos.size(); ++i)
    {
        auto& logo = logos[i];
        const auto& entry = logoTable[i];
        logo.setComponentID (entry.id);
        logo.setTitle (entry.name);
        logo.setTooltip (entry.name);
        addAndMakeVisible (logo); // its image is picked for its size by resized()
    }
}

void BirdsEditor::updateLogoImages()
{
    // Sized for the pixels the logos cover on screen, the host's content scale included.
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    for (size_t i = 0; i < logos.size(); ++i)
    {
        const int pixels = juce::roundToInt ((float) logos[i].getWidth() * scale);
        if (pixels != logoPixels[i])
        {
            logoPixels[i] = pixels;
            logos[i].setImage (logoImage (logoTable[i].data, logoTable[i].size, pixels),
                               juce::RectanglePlacement::centred);
        }
    }
}

void BirdsEditor::setScaleFactor (float newScale)
{
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    updateLogoImages();
}

void BirdsEditor::setUpLabels()
{
    speciesLabel.setComponentID ("species-label");
    languageLabel.setComponentID ("language-label");
    scientificLabel.setComponentID ("scientific");

    const auto captionFont = birdsText::fontFromStyle (
        birdsText::sans (captionHeight, true).withExtraKerning (captionKerning));
    for (auto* caption : { &speciesLabel, &languageLabel })
    {
        caption->setFont (captionFont);
        caption->setColour (juce::Label::textColourId, palette::muted);
    }
    scientificLabel.setFont (birdsText::fontFromStyle (birdsText::serifItalic (scientificHeight)));
    scientificLabel.setColour (juce::Label::textColourId, palette::ink);

    for (auto* label : { &speciesLabel, &languageLabel, &scientificLabel })
    {
        label->setBorderSize ({});
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
    addAndMakeVisible (scene);
    addAndMakeVisible (pad);
    addAndMakeVisible (speciesBox);
    addAndMakeVisible (languageBox);
}

void BirdsEditor::setUpSelectors()
{
    speciesBox.setComponentID ("species");
    languageBox.setComponentID ("language");
    languageBox.setExplicitFocusOrder (languageFocus);
    speciesBox.setExplicitFocusOrder (speciesFocus);
    pad.setExplicitFocusOrder (padFocus);

    const auto& languages = BirdsLanguages::get();
    for (int i = 0; i < languages.count(); ++i)
        languageBox.addItem (languages.at (i).native, i + 1);
    languageBox.onChange = [this] { languageChosen(); };

    // The list takes no empty text; each item's shown name is set with the language.
    for (int i = 0; i < speciesNames.size(); ++i)
        speciesBox.addItem (juce::String (i + 1), i + 1);
    speciesBox.setEnabled (! speciesNames.isEmpty());

    if (auto* species = processor.getValueTreeState().getParameter (BirdsProcessor::speciesId))
        speciesAttachment = std::make_unique<juce::ParameterAttachment> (
            *species, [this] (float value) { speciesParameterChanged (value); }, nullptr);
    speciesBox.onChange = [this] { speciesChosen(); };
}

void BirdsEditor::setUpFaders()
{
    for (size_t i = 0; i < faders.size(); ++i)
    {
        const auto& control = controls[i];
        auto& fader = faders[i];
        fader.configure (control.id, palette::sectionColours[(size_t) control.definition->section]);
        fader.setExplicitFocusOrder (firstFaderFocus + (int) i);
        addAndMakeVisible (fader);

        // The attachment installs the parameter's own text conversion; ours replaces it after.
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.getValueTreeState(), control.id, fader);
        const bool isTime = control.isTime();
        fader.textFromValueFunction = [isTime] (double value) { return formatValue (value, isTime); };
        fader.valueFromTextFunction = [isTime] (const juce::String& text) { return parseValue (text, isTime); };
        // Only the fader's travel is tapered; the host's parameter stays linear.
        const auto& definition = *control.definition;
        if (definition.travelCentre != ParameterTable::linearTravel)
        {
            juce::NormalisableRange<double> travel (definition.minimum, definition.maximum);
            travel.setSkewForCentre (definition.travelCentre);
            fader.setNormalisableRange (travel);
        }
        fader.onMenuRequest = [this, i] { showControlMenu ((int) i); };
        fader.onValueEntryRequest = [this, i] { openValueEntry ((int) i); };
        fader.updateText();
        fader.settle();
    }
}

void BirdsEditor::setUpKeyboard()
{
    keyboard.setOctaveForMiddleC (middleCOctave);
    keyboard.setAvailableRange (lowestKey, highestKey);
    keyboard.setLowestVisibleKey (lowestKey);
    keyboard.setComponentID ("midi-keyboard");
    keyboard.setExplicitFocusOrder (keyboardFocus);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, palette::ink);
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, palette::deep);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, palette::rule);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId,
                        palette::accent.withAlpha (pressedKeyAlpha));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                        palette::lavender.withAlpha (hoveredKeyAlpha));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, palette::deep);
    addAndMakeVisible (keyboard);
}

std::unique_ptr<juce::ComponentTraverser> BirdsEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<ClickKeepsFocus>();
}
