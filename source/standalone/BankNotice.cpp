#include "standalone/BankNotice.h"

#include "bank/BankRules.h"
#include "bank/BirdBank.h"
#include "language/BirdsLanguages.h"

namespace
{
constexpr float margin = 20.0f;
constexpr float headingHeight = 20.0f;
constexpr float pathHeight = 15.0f;
constexpr float gap = 12.0f;
constexpr int buttonSize = 32;
constexpr float narrowest = 380.0f;
// Marks that read without words: nothing found here, and where the bank goes.
const juce::String searchedMark = juce::String::fromUTF8 ("\xe2\x9c\x97  ");    // U+2717 ballot x
const juce::String destinationMark = juce::String::fromUTF8 ("\xe2\x86\x92  "); // U+2192 arrow
const juce::String dismissMark = juce::String::fromUTF8 ("\xe2\x9c\x93");       // U+2713 tick
} // namespace

BankNoticeText bankNoticeText (int languageIndex, const juce::File& binary)
{
    const auto& languages = BirdsLanguages::get();
    const auto& language = languages.at (languageIndex);

    BankNoticeText text;
    text.heading = languages.text (languageIndex, "emptyBank");
    text.rightToLeft = language.rightToLeft;
    text.language = language.route;
    const auto places = BirdBank::places (binary);
    if (const auto found = BirdBank::locate (binary); found != juce::File())
    {
        text.damaged = true;
        text.searched.add (found.getFullPathName() + ": " + bankrules::firstFault (found));
        text.destination = "zorvel-bank check '" + found.getFullPathName().replace ("'", "'\\''") + "'";
        return text;
    }
    for (const auto& place : places)
        text.searched.add (place.getParentDirectory().getFullPathName() + "/");
    text.destination = places.back().getFullPathName();
    return text;
}

class BirdsBankNotice::Content final : public juce::Component
{
public:
    Content (const BankNoticeText& text, juce::LookAndFeel_V4& look, float widest, std::function<void()> dismiss)
        : scheme (look.getCurrentColourScheme())
    {
        using namespace birdsText;
        const auto direction = text.rightToLeft ? Direction::rightToLeft : Direction::automatic;
        const auto alignment = text.rightToLeft ? juce::Justification::right : juce::Justification::left;
        const auto headingStyle = sans (headingHeight, true).withLanguage (text.language).withDirection (direction);
        // Paths run left to right in every language.
        const auto pathStyle = sans (pathHeight, false).withDirection (Direction::leftToRight);
        const auto destinationStyle = pathStyle.withBold (true);

        juce::StringArray searchedLines;
        for (const auto& folder : text.searched)
            searchedLines.add (searchedMark + folder);
        const auto searched = searchedLines.joinIntoString ("\n");
        const auto destination = destinationMark + text.destination;

        auto inner = juce::jmax (textWidth (text.heading, headingStyle), textWidth (destination, destinationStyle));
        for (const auto& line : searchedLines)
            inner = juce::jmax (inner, textWidth (line, pathStyle));
        inner = juce::jlimit (narrowest - 2 * margin, widest - 2 * margin, inner);

        headingBlock = layoutWrapped (text.heading, headingStyle, inner, alignment);
        searchedBlock = layoutWrapped (searched, pathStyle, inner, alignment);
        destinationBlock = layoutWrapped (destination, destinationStyle, inner, alignment);

        dismissButton.setButtonText (dismissMark);
        dismissButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        dismissButton.onClick = std::move (dismiss);
        addAndMakeVisible (dismissButton);
        rightToLeft = text.rightToLeft;

        const auto height = margin + headingBlock.height + gap + searchedBlock.height + gap + destinationBlock.height
                            + gap + (float) buttonSize + margin;
        setSize ((int) std::ceil (inner + 2 * margin), (int) std::ceil (height));
    }

    void paint (juce::Graphics& g) override
    {
        using UIColour = juce::LookAndFeel_V4::ColourScheme::UIColour;
        // An outline of its own, for desktops that draw no frame around a window.
        g.setColour (scheme.getUIColour (UIColour::outline));
        g.drawRect (getLocalBounds());

        const auto text = scheme.getUIColour (UIColour::defaultText);
        auto y = margin;
        g.setColour (text);
        birdsText::drawBlock (g, headingBlock, { margin, y });
        y += headingBlock.height + gap;
        g.setColour (text.withAlpha (0.65f));
        birdsText::drawBlock (g, searchedBlock, { margin, y });
        y += searchedBlock.height + gap;
        g.setColour (scheme.getUIColour (UIColour::defaultFill));
        birdsText::drawBlock (g, destinationBlock, { margin, y });
    }

    void resized() override
    {
        const auto bottom = getHeight() - (int) margin - buttonSize;
        const auto x = rightToLeft ? (int) margin : getWidth() - (int) margin - 2 * buttonSize;
        dismissButton.setBounds (x, bottom, 2 * buttonSize, buttonSize);
    }

private:
    juce::LookAndFeel_V4::ColourScheme scheme;
    birdsText::TextBlock headingBlock, searchedBlock, destinationBlock;
    juce::TextButton dismissButton;
    bool rightToLeft = false;
};

BirdsBankNotice::BirdsBankNotice (const BankNoticeText& text, juce::Component& appWindow)
    : juce::DialogWindow (text.heading, juce::Colours::black, true)
{
    setBackgroundColour (look.findColour (juce::ResizableWindow::backgroundColourId));
    look.rightToLeft = text.rightToLeft;
    look.language = text.language;
    setLookAndFeel (&look);
    // The window manager draws the title in the desktop's own fonts, which shape every script.
    setUsingNativeTitleBar (true);

    const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (appWindow.getScreenBounds());
    const auto widest = screen != nullptr ? (float) screen->userArea.getWidth() * 0.9f : 1000.0f;
    setContentOwned (new Content (text, look, widest, [this] { closeButtonPressed(); }), true);
    centreAroundComponent (&appWindow, getWidth(), getHeight());
    setVisible (true);
    toFront (true);
}

BirdsBankNotice::~BirdsBankNotice()
{
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void BirdsBankNotice::closeButtonPressed()
{
    setVisible (false);
}
