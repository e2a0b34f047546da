#include "BankBuilder.h"

#include "BankError.h"
#include "SoundWarnings.h"
#include "bank/BankRules.h"

#include <map>

namespace banktool
{
namespace
{
[[noreturn]] void fail (const juce::String& who, const juce::String& message)
{
    throw BankError ((who + ": " + message).toStdString());
}

// The file in `folder` whose name is closest to `name`, when one is close enough to be a slip.
juce::String closestName (const juce::File& missing)
{
    const auto folder = missing.getParentDirectory();
    if (! folder.isDirectory())
        return {};
    const auto wanted = missing.getFileName().toLowerCase();
    juce::String best;
    int bestDistance = std::max (2, wanted.length() / 3) + 1;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto candidate = entry.getFile().getFileName();
        const auto lower = candidate.toLowerCase();
        // Edit distance between the two names, one row at a time.
        std::vector<int> row ((size_t) lower.length() + 1);
        for (int j = 0; j <= lower.length(); ++j)
            row[(size_t) j] = j;
        for (int i = 1; i <= wanted.length(); ++i)
        {
            int diagonal = row[0];
            row[0] = i;
            for (int j = 1; j <= lower.length(); ++j)
            {
                const int above = row[(size_t) j];
                row[(size_t) j] = std::min (
                    { above + 1, row[(size_t) j - 1] + 1, diagonal + (wanted[i - 1] == lower[j - 1] ? 0 : 1) });
                diagonal = above;
            }
        }
        if (row.back() < bestDistance)
        {
            bestDistance = row.back();
            best = candidate;
        }
    }
    return best;
}
} // namespace

int storedBits (const SourceShape& source, std::optional<int> chosen)
{
    if (chosen)
        return *chosen;
    return source.bitsPerSample > 0 && source.bitsPerSample <= 16 && ! source.floatingPoint ? 16 : 24;
}

BankRecording readRecording (const juce::File& file, const juce::String& who, const WarningSink& warn,
                             std::optional<int> chosenBits)
{
    SourceShape shape;
    const auto all = decodeSource (file, who, shape);
    const int length = all.getNumSamples();
    const int channels = all.getNumChannels();

    BankRecording recording;
    recording.sampleRate = shape.sampleRate;
    recording.bitsPerSample = storedBits (shape, chosenBits);
    recording.audio.setSize (1, length);
    recording.audio.copyFrom (0, 0, all, 0, 0, length);
    for (int c = 1; c < channels; ++c)
        recording.audio.addFrom (0, 0, all, c, 0, length);
    if (channels > 1)
        recording.audio.applyGain (1.0f / (float) channels);

    bankrules::Faults faults;
    bankrules::judgeSamples (recording.audio, faults);
    if (! faults.empty())
        fail (who, file.getFullPathName() + " holds " + faults.front().text);
    if (warn)
    {
        for (const auto& text : foldWarnings (all, recording.audio))
            warn (who, file.getFileName() + ": " + text);
        for (auto text : soundWarnings (recording.audio, recording.sampleRate))
        {
            if (text.startsWith ("samples past full scale"))
                text << "; they are clipped at full scale in the bank: lower the source's level";
            warn (who, file.getFileName() + ": " + text);
        }
    }
    return recording;
}

std::vector<PlannedRecording> planRecordings (const Catalogue& catalogue, const juce::File& folder)
{
    if (catalogue.rows.empty())
        throw BankError ("the catalogue lists no recordings; a bank needs at least one");
    if (! folder.isDirectory())
        throw BankError ((folder.getFullPathName() + ": the recordings folder does not exist").toStdString());

    // Every row and every header is checked before any audio is decoded, so a typo late in a long
    // catalogue is reported at once.
    std::map<juce::String, juce::String> seen;
    std::vector<PlannedRecording> plan;
    for (const auto& row : catalogue.rows)
    {
        if (row.id.trim().isEmpty())
            fail (row.label, "no id");
        if (row.id != row.id.trim())
            fail (row.describe(), "the id has spaces at its ends");
        if (auto earlier = seen.find (row.id); earlier != seen.end())
            fail (row.describe(), "the id is already used by " + earlier->second);
        seen[row.id] = row.label;
        if (row.name.trim().isEmpty())
            fail (row.describe(), "no name");
        if (row.file.trim().isEmpty())
            fail (row.describe(), "no file");
        const auto file = folder.getChildFile (row.file);
        if (! file.existsAsFile())
        {
            const auto near = closestName (file);
            fail (row.describe(), "recording not found: " + file.getFullPathName()
                                      + (near.isNotEmpty() ? " (did you mean \"" + near + "\"?)" : juce::String()));
        }
        plan.push_back ({ row, file, probeSource (file, row.describe()) });
    }
    return plan;
}

std::vector<PendingRecording> pendingRecordings (const std::vector<PlannedRecording>& plan,
                                                 std::optional<int> chosenBits, const WarningSink& warn)
{
    std::vector<PendingRecording> pending;
    for (const auto& planned : plan)
    {
        PendingRecording p;
        const auto& row = planned.row;
        p.texts.id = row.id;
        p.texts.name = row.name;
        p.texts.scientific = row.scientific;
        p.texts.attribution = row.attribution;
        p.texts.license = row.license;
        p.texts.source = row.source;
        p.texts.modifications = row.modifications;
        p.decode = [file = planned.file, who = row.describe(), chosenBits, warn] {
            return readRecording (file, who, warn, chosenBits);
        };
        pending.push_back (std::move (p));
    }
    return pending;
}

std::vector<BankRecording> readRecordings (const Catalogue& catalogue, const juce::File& folder,
                                           const std::function<void (int, const juce::String&)>& progress)
{
    std::vector<BankRecording> recordings;
    int done = 0;
    for (auto& pending : pendingRecordings (planRecordings (catalogue, folder), {}, {}))
    {
        auto recording = pending.decode();
        const auto id = pending.texts.id;
        auto texts = pending.texts;
        texts.audio = std::move (recording.audio);
        texts.sampleRate = recording.sampleRate;
        texts.bitsPerSample = recording.bitsPerSample;
        recordings.push_back (std::move (texts));
        if (progress)
            progress (++done, id);
    }
    return recordings;
}
} // namespace banktool
