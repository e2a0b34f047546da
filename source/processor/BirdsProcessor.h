#pragma once

// The plug-in shell: identity, buses, programs, the host parameters, saved state and the interface
// language, the editor's side of the note path, and prepareToPlay/processBlock handed over to the
// engine (BirdsEngine), which makes the sound.
//
// Threads:
// - Audio thread: processBlock, and everything the engine does under it. It reads the parameters'
//   atomic values, takes the editor's notes from the engine's lock-free queue, and publishes
//   `activity` and `notesStarted` after every block. It never locks, allocates, waits or does I/O.
// - Message thread: construction and destruction, createEditor, the keyboard state's listener
//   callbacks (handleNoteOn, handleNoteOff) and queueGui, which are the queue's only producer;
//   previewNote, syncKeyboardDisplay, the language and species-text calls, and the editor's reads of
//   `activity`, `notesStarted` and languageSelection.
// - Host threads, while processing is stopped: prepareToPlay and releaseResources; and at any time
//   getStateInformation, setStateInformation and getTailLengthSeconds.
// The two sides share only lock-free data: the note queue with its overflow flag, the per-note
// masks of host-held notes, the atomics `activity`, `notesStarted` and the language index, the
// controller map's atomic cells and the controllers' held values, and the parameters' atomic values.

#include "bank/BirdBank.h"
#include "engine/BirdsEngine.h"
#include "engine/ParameterTable.h"
#include "species/BirdSpecies.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

class BirdsProcessor : public juce::AudioProcessor,
                       private juce::MidiKeyboardState::Listener,
                       public birdsEngine::ParameterTable
{
public:
    using GuiEvent = birdsEngine::GuiEvent;

    static constexpr const char* defaultSpecies = BirdSpecies::defaultIdentifier;
    static constexpr const char* absentBank = "Banco de aves ausente";
    static constexpr const char* installHint = "Instale Zorvel Birds.bank junto al instrumento.";
    static constexpr const char* stateType = "ZorvelBirds";

    static constexpr int voiceCount = BirdsEngine::voiceCount;
    static constexpr int channelCount = BirdsEngine::channelCount;
    static constexpr int noteCount = BirdsEngine::noteCount;
    static constexpr int queueSize = BirdsEngine::queueSize;
    static constexpr int editorChannel = 1;   // the on-screen keyboard and the scene pad
    static constexpr int mirrorChannel = 15;  // host-held notes shown on the on-screen keyboard
    static constexpr int previewChannel = 16; // the listen button

    BirdsProcessor();
    explicit BirdsProcessor (const juce::File& languageFile);
    // Tests and tools hand in a bank of their own instead of the process-wide one.
    BirdsProcessor (const juce::File& languageFile, std::shared_ptr<const BirdBank> bank);
    ~BirdsProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout layout (const BirdBank& bank);

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // Interface language and species texts, for the editor (message thread).
    juce::String language() const;
    int languageSelection() const;
    void setLanguage (const juce::String& code);
    juce::String speciesScientific (int index) const;
    juce::String speciesCredit (int index) const;

    // MIDI controllers learned over the fixed map (message thread): `learnController` makes the next
    // learnable controller that arrives move `row`; the audio thread assigns it.
    void learnController (int row) noexcept;
    void cancelLearning() noexcept;
    int learningRow() const noexcept; // the row waiting for a controller, or -1
    void forgetController (int row);
    int learnedController (int row) const noexcept; // -1 when none is learned
    void controllersChanged();                      // tells the host the saved state changed
    // The value a controller holds a row at after the last block, negative while none does.
    float heldController (int row) const noexcept { return engine.heldController (row); }

    // The editor's size as last set, kept in the saved state; 0 × 0 until an editor sets one.
    std::pair<int, int> editorSize() const noexcept;
    void setEditorSize (int width, int height) noexcept;

    // Editor side of the note path (message thread).
    void queueGui (const juce::MidiMessage& message);
    void previewNote (bool down);
    void syncKeyboardDisplay();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    const BirdBank& getBank() const noexcept { return *bank; }
    // Set when the plug-in runs as LV2 and its bundle's description lists other species than its bank
    // (a bank changed without writing the description again): the sentence that says so, else empty.
    const juce::String& descriptionMismatch() const noexcept { return staleDescription; }
    // The engine behind the shell, to look at (audio-thread state: read it while processing is stopped).
    const BirdsEngine& getEngine() const noexcept { return engine; }

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    // Every parameter's raw value as the host left it.
    birdsEngine::ParameterValues currentValues() const noexcept;
    int speciesIndex() const noexcept;
    // The editor side of a reset: the on-screen keyboard forgets its notes, nothing sounds.
    void resetEditorSide();
    void publish() noexcept;
    static int resolveLanguage (const juce::File& languageFile);
    // The saved state's elements beside the parameters (learned controllers, editor size).
    void writePerformanceState (juce::XmlElement&) const;
    void readPerformanceState (const juce::XmlElement&);

    std::shared_ptr<const BirdBank> bank;
    juce::AudioProcessorValueTreeState parameters;
    juce::MidiKeyboardState keyboardState;
    juce::File languageFile;
    juce::String staleDescription;
    std::atomic<int> languageIndex { 0 };
    std::atomic<int> editorWidth { 0 }, editorHeight { 0 };
    bool syncingKeyboard = false;                                         // message thread only
    std::array<std::atomic<float>*, parameterCount + 1> rawParameters {}; // species, then the rows
    BirdsEngine engine;

public:
    // Published after each block for the editor.
    std::atomic<std::uint64_t> notesStarted { 0 };
    std::atomic<float> activity { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdsProcessor)
};
