// What a host and the editor feed a playing instrument, decoded from the input as a sequence of
// steps: blocks with MIDI events of any bytes at any sample position (in a buffer the host left any
// junk in), parameter changes of any float (NaN and infinities included), the editor's notes, and
// prepareToPlay/releaseResources with any rate and block size. Every block that comes out must be
// numbers, never above full scale and never subnormal.

#include "fuzz/FuzzRig.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

namespace
{
constexpr int largestBlock = 4096;
constexpr int largestEventCount = 16;
constexpr int steps = 64;

float anyFloat (FuzzedDataProvider& in)
{
    const auto bits = in.ConsumeIntegral<std::uint32_t>();
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

void playBlock (BirdsProcessor& processor, FuzzedDataProvider& in)
{
    const int channels = in.ConsumeIntegralInRange<int> (1, 2);
    const int frames = in.ConsumeIntegralInRange<int> (0, largestBlock);
    juce::AudioBuffer<float> buffer (channels, frames);
    const float junk = anyFloat (in);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), junk, frames);

    juce::MidiBuffer midi;
    const int events = in.ConsumeIntegralInRange<int> (0, largestEventCount);
    for (int e = 0; e < events; ++e)
    {
        const auto bytes = in.ConsumeBytes<std::uint8_t> (in.ConsumeIntegralInRange<int> (1, 3));
        const int position = in.ConsumeBool() ? in.ConsumeIntegralInRange<int> (0, frames) : in.ConsumeIntegral<int>();
        if (! bytes.empty())
            midi.addEvent (bytes.data(), (int) bytes.size(), position);
    }
    processor.processBlock (buffer, midi);
    birdsFuzz::checkOutput (buffer, frames);
}

void changeParameter (BirdsProcessor& processor, FuzzedDataProvider& in)
{
    const auto& parameters = processor.getParameters();
    auto* parameter = parameters[in.ConsumeIntegralInRange<int> (0, parameters.size() - 1)];
    const float value = in.ConsumeBool() ? anyFloat (in) : in.ConsumeProbability<float>();
    if (in.ConsumeBool())
        parameter->setValue (value); // as a host's automation arrives
    else
        parameter->setValueNotifyingHost (value); // as the editor sets it
}

void editorNote (BirdsProcessor& processor, FuzzedDataProvider& in)
{
    const int channel = in.ConsumeIntegralInRange<int> (1, 16);
    const int note = in.ConsumeIntegralInRange<int> (0, 127);
    switch (in.ConsumeIntegralInRange<int> (0, 4))
    {
    case 0:
        processor.getKeyboardState().noteOn (channel, note, in.ConsumeProbability<float>());
        break;
    case 1:
        processor.getKeyboardState().noteOff (channel, note, 0.0f);
        break;
    case 2:
        processor.previewNote (in.ConsumeBool());
        break;
    case 3:
        processor.syncKeyboardDisplay();
        break;
    default:
    {
        const auto bytes = in.ConsumeBytes<std::uint8_t> (3);
        if (bytes.size() == 3)
            processor.queueGui (juce::MidiMessage (bytes[0] | 0x80, bytes[1] & 0x7f, bytes[2] & 0x7f));
    }
    }
}

void prepare (BirdsProcessor& processor, FuzzedDataProvider& in)
{
    double rate;
    switch (in.ConsumeIntegralInRange<int> (0, 2))
    {
    case 0:
        rate = in.PickValueInArray ({ 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 });
        break;
    case 1:
        rate = in.ConsumeFloatingPointInRange (1.0, 400000.0);
        break;
    default:
    {
        const auto bits = in.ConsumeIntegral<std::uint64_t>();
        std::memcpy (&rate, &bits, sizeof rate);
    }
    }
    processor.prepareToPlay (rate, in.ConsumeIntegral<int>());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = *birdsFuzz::Rig::get().processor;
    FuzzedDataProvider in (data, size);
    processor.prepareToPlay (48000.0, 512);
    for (int step = 0; step < steps && in.remaining_bytes() > 0; ++step)
    {
        switch (in.ConsumeIntegralInRange<int> (0, 7))
        {
        case 0:
        case 1:
        case 2:
            playBlock (processor, in);
            break;
        case 3:
        case 4:
            changeParameter (processor, in);
            break;
        case 5:
            editorNote (processor, in);
            break;
        case 6:
            prepare (processor, in);
            break;
        default:
            processor.releaseResources();
            break;
        }
    }
    // The next input starts from the same instrument: defaults, nothing sounding.
    for (auto* parameter : processor.getParameters())
        parameter->setValue (parameter->getDefaultValue());
    processor.getKeyboardState().allNotesOff (0);
    return 0;
}
