#include "EditorHarness.h"

using editortest::EditorTest;

TEST_F (EditorTest, thePluginMakesThisEditorAndSaysItHasOne)
{
    open();
    EXPECT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> made (processor->createEditor());
    EXPECT_NE (dynamic_cast<BirdsEditor*> (made.get()), nullptr);
    processor->editorBeingDeleted (made.get());
}

TEST_F (EditorTest, everyPartCarriesItsIdentifierAndFocusOrder)
{
    open();
    struct Expected
    {
        const char* id;
        int focusOrder; // 0: none
    };
    std::vector<Expected> table { { "brand-studio", 0 },  { "brand-virtanello", 0 }, { "product-title", 0 },
                                  { "species-label", 0 }, { "language-label", 0 },   { "scientific", 0 },
                                  { "species", 2 },       { "language", 1 },         { "xy", 3 },
                                  { "preview", 4 },       { "midi-keyboard", 18 } };
    for (size_t i = 0; i < BirdsEditor::controls.size(); ++i)
        table.push_back ({ BirdsEditor::controls[i].id, 5 + (int) i });
    for (auto& row : table)
        EXPECT_EQ (part (row.id).getExplicitFocusOrder(), row.focusOrder) << row.id;
}

TEST_F (EditorTest, childrenAreStackedBackToFrontWithTheTooltipWindowInFront)
{
    auto& e = open();
    juce::StringArray order;
    for (auto* child : e.getChildren())
        if (child->isVisible())
            order.add (child == &scene() ? "scene" : child->getComponentID());
    juce::StringArray expected { "brand-studio",   "brand-virtanello", "product-title", "species-label",
                                 "language-label", "scientific",       "scene",         "xy",
                                 "species",        "language" };
    for (auto& control : BirdsEditor::controls)
        expected.add (control.id);
    expected.addArray ({ "preview", "midi-keyboard" });
    order.removeString ({}); // the corner resizer
    EXPECT_EQ (order.joinIntoString (" "), expected.joinIntoString (" "));

    juce::TooltipWindow* tips = nullptr;
    for (auto* child : e.getChildren())
        if (auto* t = dynamic_cast<juce::TooltipWindow*> (child))
            tips = t;
    ASSERT_NE (tips, nullptr) << "the tooltip window is a child of the editor";
    EXPECT_TRUE (tips->isAlwaysOnTop());
}

TEST_F (EditorTest, logosCarryTheirNamesAsTitleAndTooltip)
{
    open();
    auto& studio = part<juce::ImageComponent> ("brand-studio");
    auto& brand = part<juce::ImageComponent> ("brand-virtanello");
    EXPECT_EQ (studio.getTitle(), "Plovek Company");
    EXPECT_EQ (studio.getTooltip(), "Plovek Company");
    EXPECT_EQ (brand.getTitle(), "Virtanello Zorvel");
    EXPECT_EQ (brand.getTooltip(), "Virtanello Zorvel");
    EXPECT_TRUE (studio.getImage().isValid());
    EXPECT_TRUE (brand.getImage().isValid());
    EXPECT_EQ (part ("product-title").getTitle(), "Zorvel Birds");
}

TEST_F (EditorTest, captionsAreBoldSansAndTheScientificNameASerifItalic)
{
    open();
    for (auto* id : { "species-label", "language-label" })
    {
        const auto style = birdsText::styleFromFont (label (id).getFont());
        EXPECT_EQ (style.family, birdsText::Family::sans) << id;
        EXPECT_TRUE (style.bold) << id;
        EXPECT_FLOAT_EQ (style.height, 11.5f) << id;
        EXPECT_FLOAT_EQ (style.extraKerning, 0.08f) << id;
        EXPECT_EQ (label (id).findColour (juce::Label::textColourId), palette::muted) << id;
        EXPECT_TRUE (label (id).getBorderSize().isEmpty()) << id;
    }
    const auto scientific = birdsText::styleFromFont (label ("scientific").getFont());
    EXPECT_EQ (scientific.family, birdsText::Family::serif);
    EXPECT_TRUE (scientific.italic);
    EXPECT_FLOAT_EQ (scientific.height, 16.0f);
    EXPECT_EQ (label ("scientific").findColour (juce::Label::textColourId), palette::ink);
}

TEST_F (EditorTest, theKeyboardSpansNotes36To96NamesMiddleCAsC3AndNeverTakesFocus)
{
    open();
    auto& keys = part<juce::MidiKeyboardComponent> ("midi-keyboard");
    EXPECT_EQ (keys.getRangeStart(), 36);
    EXPECT_EQ (keys.getRangeEnd(), 96);
    EXPECT_EQ (keys.getLowestVisibleKey(), 36);
    EXPECT_EQ (keys.getOctaveForMiddleC(), 3);
    EXPECT_FALSE (keys.getWantsKeyboardFocus());
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::whiteNoteColourId), palette::ink);
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::blackNoteColourId), palette::deep);
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::keySeparatorLineColourId), palette::rule);
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId),
               palette::accent.withAlpha (0.87f));
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId),
               palette::lavender.withAlpha (0.4f));
    EXPECT_EQ (keys.findColour (juce::MidiKeyboardComponent::textLabelColourId), palette::deep);
}

TEST_F (EditorTest, theSelectorsListEveryLanguageByItsOwnNameAndEverySpecies)
{
    open();
    const auto& languages = BirdsLanguages::get();
    ASSERT_EQ (languageBox().getNumItems(), languages.count());
    EXPECT_EQ (languageBox().getItemText (0), editortest::utf8 ("Español (Argentina)"));
    EXPECT_EQ (languageBox().getItemId (27), 28);
    EXPECT_EQ (languageBox().getItemText (27), editortest::utf8 ("العربية"));
    EXPECT_EQ (speciesBox().getNumItems(), 3);
    EXPECT_TRUE (speciesBox().isEnabled());
}

TEST_F (EditorTest, selectorsAndMenusUseThePaletteAndMenusOpenInsideTheWindow)
{
    auto& e = open();
    auto* look = dynamic_cast<BirdsEditor::Look*> (&e.getLookAndFeel());
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->findColour (juce::ComboBox::backgroundColourId), palette::deep);
    EXPECT_EQ (look->findColour (juce::ComboBox::textColourId), palette::ink);
    EXPECT_EQ (look->findColour (juce::ComboBox::arrowColourId), palette::accent);
    EXPECT_EQ (look->findColour (juce::ComboBox::outlineColourId), palette::rule);
    EXPECT_EQ (look->findColour (juce::ComboBox::focusedOutlineColourId), palette::accent);
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId), palette::deep);
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId), palette::ink);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId), palette::accent);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId), palette::deep);
    EXPECT_EQ (look->getParentComponentForMenuOptions ({}), &e);

    EXPECT_EQ (previewButton().findColour (juce::TextButton::buttonColourId), palette::accent);
    EXPECT_EQ (previewButton().findColour (juce::TextButton::textColourOffId), palette::deep);
}

TEST_F (EditorTest, fadersStartAtTheParametersValuesWithTheirRangesAndNoFlutter)
{
    open();
    EXPECT_NEAR (fader ("gain").getValue(), 0.8, 1.0e-6);
    EXPECT_NEAR (fader ("time").getValue(), 0.233, 1.0e-6);
    EXPECT_FLOAT_EQ ((float) fader ("release").getMinimum(), 0.005f);
    EXPECT_FLOAT_EQ ((float) fader ("release").getMaximum(), 3.0f);
    EXPECT_FALSE (fader ("tone").isDragging());
    EXPECT_EQ (fader ("tone").getFlutterAmount(), 0.0f) << "the initial value does not start a flutter";
}
