#pragma once

#include "text/BirdsText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the Standalone app says, once per start, when it finds no bank: the interface text for an
// empty bank in the interface language, the folders it looked in and the file to put a bank into.
// When it found a bank that loads empty, it names that file and the first reason instead, and the
// command that explains the rest.
// Paths read the same in every language, so nothing else needs translating. The plug-ins stay quiet
// about a missing bank; only the app shows this.
struct BankNoticeText
{
    juce::String heading;       // the interface text "emptyBank"
    juce::StringArray searched; // the folders looked in, best first, each ending in "/"
    juce::String destination;   // where "Zorvel Birds.bank" goes: beside the real program
    bool damaged = false;       // a bank is there but loads empty: `searched` holds it and why,
                                // `destination` the command that explains it
    bool rightToLeft = false;
    juce::String language; // route of the interface language
};

// The notice for a program whose own file (or a link to it) is `binary`.
BankNoticeText bankNoticeText (int languageIndex, const juce::File& binary);

// A small window of its own, drawn through the text layer, beside the app's window and never
// modal: audio and the app go on while it is shown. The close button of the title bar, the tick
// button, Escape and Return all dismiss it.
class BirdsBankNotice final : public juce::DialogWindow
{
public:
    BirdsBankNotice (const BankNoticeText& text, juce::Component& appWindow);
    ~BirdsBankNotice() override;

    void closeButtonPressed() override;

private:
    class Content;

    birdsText::TextLook look;
};
