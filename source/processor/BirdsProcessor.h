#pragma once

#include "bank/BirdBank.h"
#include "processor/LinearRamp.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The instrument: a twelve-voice sampler over the recording bank with a fixed effect chain.
// Everything the audio thread touches lives in fixed arrays; the only allocation after
// construction is the echo line, sized in prepareToPlay.
class BirdsProcessor : public juce::AudioProcessor, private juce::MidiKeyboardState::Listener
{
public:
    struct Definition
    {
        const char* id;
        const char* name;
        float minimum;
        float maximum;
        float defaultValue;
    };

    static constexpr int parameterCount = 13;
    static constexpr int firstVersion2Row = 5;
    static const std::array<Definition, parameterCount> definitions;

    // Rows of the parameter table, for readable indexing.
    enum Row
    {
        gainRow,
        toneRow,
        driveRow,
        echoRow,
        spaceRow,
        vowelRow,
        voiceRow,
        glideRow,
        vibratoRow,
        timeRow,
        feedbackRow,
        attackRow,
        releaseRow
    };

    static constexpr const char* speciesId = "species";
    static constexpr const char* speciesName = "Especie";
    static constexpr const char* defaultSpecies = "ramphastos-toco";
    static constexpr const char* absentBank = "Banco de aves ausente";
    static constexpr const char* installHint = "Instale Zorvel Birds.bank junto al instrumento.";
    static constexpr const char* stateType = "ZorvelBirds";

    static constexpr int voiceCount = 12;
    static constexpr int channelCount = 16;
    static constexpr int noteCount = 128;
    static constexpr int queueSize = 256;
    static constexpr int editorChannel = 1;
    static constexpr int mirrorChannel = 15;
    static constexpr int previewChannel = 16;

    struct Loop
    {
        int start = 0;
        int end = 0;
        int crossfade = 0;
    };

    struct Voice
    {
        const BirdRecording* recording = nullptr;
        int loopStart = 0;
        int loopEnd = 0;
        int crossfade = 0;
        double position = 0.0;
        double rate = 1.0;
        double targetRate = 1.0;
        double rateScale = 1.0;
        float level = 0.0f;
        float velocity = 0.0f;
        float releaseStep = 0.0f;
        float lastOutput = 0.0f;
        int channel = 1;
        int note = 60;
        bool held = false;
        bool fromEditor = false;
        std::uint64_t serial = 0;
    };

    struct GuiEvent
    {
        juce::MidiMessage message;
        double time = 0.0;
    };

    BirdsProcessor();
    explicit BirdsProcessor (const juce::File& languageFile);
    // Tests and tools hand in a bank of their own instead of the process-wide one.
    BirdsProcessor (const juce::File& languageFile, std::shared_ptr<const BirdBank> bank);
    ~BirdsProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout layout (const BirdBank& bank);
    static Loop analyzeLoop (const BirdRecording& recording);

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

    // Editor side of the note path (message thread).
    void queueGui (const juce::MidiMessage& message);
    void previewNote (bool down);
    void syncKeyboardDisplay();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    const BirdBank& getBank() const noexcept { return *bank; }
    const std::vector<Loop>& getLoops() const noexcept { return loops; }

private:
    friend struct BirdsProcessorProbe; // tests look at the running state

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    void readParameters (bool force);
    void midiEvent (const juce::MidiMessage& message, int species, bool fromEditor);
    void setControls (bool force);
    void renderSpan (float* left, float* right, int frames);
    void startNote (const juce::MidiMessage& message, int species, bool fromEditor);
    void release (Voice& voice);
    float nextSample (double pitchModulation);
    // Span forms of nextSample: the voice sum for `frames` frames at once, voice by voice.
    void renderVoices (const double* pitchModulation, float* sum, int frames) noexcept;
    void renderVoice (Voice& voice, const double* pitchModulation, float* sum, int frames) noexcept;
    bool isSteady (const Voice& voice) const noexcept;
    template <int N, bool modulated>
    void renderSteady (Voice* const* group, const double* pitchModulation, float* sum, int frames) noexcept;
    bool chainSettled() const noexcept;
    template <bool driven, bool stereo>
    void renderSettledChain (float* sum, float* outLeft, float* outRight, int frames) noexcept;
    template <int P, bool modulated>
    void renderSteadyPairs (Voice* const* group, const double* pitchModulation, float* sum, int frames) noexcept;
    void applyControl (LinearRamp& ramp, float value, bool force) noexcept;
    float effective (int row) const noexcept;
    static float usable (size_t row, float value) noexcept;
    int speciesIndex() const noexcept;
    void resetVoice (Voice& voice) noexcept { voice = Voice {}; }
    static int resolveLanguage (const juce::File& languageFile);

    std::shared_ptr<const BirdBank> bank;
    juce::AudioProcessorValueTreeState parameters;
    juce::MidiKeyboardState keyboardState;
    juce::File languageFile;
    std::atomic<int> languageIndex { 0 };
    std::array<Voice, voiceCount> voices {};
    std::uint32_t hostNoteCounts[channelCount][noteCount] {};
    std::uint32_t guiNoteCounts[channelCount][noteCount] {};
    std::array<bool, channelCount> sustain {};
    std::array<double, channelCount> pitchBend {};
    std::array<std::atomic<std::uint16_t>, noteCount> hostNotes {};
    bool syncingKeyboard = false;
    juce::AbstractFifo guiFifo { queueSize };
    std::array<GuiEvent, queueSize> guiEvents {};
    std::atomic<bool> guiOverflow { false };
    std::array<std::atomic<float>*, parameterCount + 1> rawParameters {};
    std::array<float, parameterCount> parameterValues {};
    std::array<float, parameterCount> controllerValues {};
    std::vector<Loop> loops;
    LinearRamp gainRamp, toneRamp, driveRamp, echoRamp, delayRamp, feedbackRamp, formant1Ramp, formant2Ramp, colourRamp,
        vibratoRamp;
    juce::Reverb reverb;
    juce::AudioBuffer<float> delay;
    int delayWrite = 0;
    double sampleRate = 44100.0;
    double glideCoefficient = 1.0;
    double lfoPhase = 0.0;
    float toneState = 0.0f;
    float attackStep = 1.0f;
    float appliedSpace = -1.0f;
    float stealResidual = 0.0f;
    float stealDecay = 0.0f;
    float echoController = -1.0f;
    float formant1Low = 0.0f, formant1Band = 0.0f, formant2Low = 0.0f, formant2Band = 0.0f;
    std::uint64_t voiceSerial = 0;

public:
    // Published after each block for the editor.
    std::atomic<std::uint64_t> notesStarted { 0 };
    std::atomic<float> activity { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdsProcessor)
};
