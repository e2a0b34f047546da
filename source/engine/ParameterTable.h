#pragma once

#include <array>
#include <cstddef>

namespace birdsEngine
{
// The instrument's controls: the species choice and the float parameters, one row each, and all that
// a row is: its host identity (id, name, range, default, version hint), how its value reads as text,
// its fader (caption keys, section, place in the panel, travel taper) and its fixed MIDI controller.
// The rows' order is fixed: the host's parameter list and the saved state address rows by position.
// The shell builds its host parameters from it, the engine and its controller map read it, the render
// tool and the editor name and show parameters by it.
struct ParameterTable
{
    // How a value reads: times in milliseconds below a second and seconds above, the rest in percent.
    enum class Unit
    {
        percent,
        time
    };

    // The fader panel's sections, in the order they stand.
    enum class Section
    {
        voice,
        envelope,
        effects,
        output
    };
    static constexpr int sectionCount = 4;

    static constexpr int noController = 0;
    static constexpr float linearTravel = 0.0f;

    struct Definition
    {
        const char* id;
        const char* name; // the host's display name (UTF-8)
        float minimum;
        float maximum;
        float defaultValue;
        int versionHint; // the host's parameter version: the set of controls the row came with
        Unit unit;
        const char* captionKey;      // the interface text of the fader's caption
        const char* shortCaptionKey; // its abbreviation where a language has one; empty for none
        Section section;
        int faderPosition;  // place in the panel, from the start of the reading direction
        int controller;     // the MIDI controller that stands in for it, or noController
        float travelCentre; // the value at mid-travel of the fader, or linearTravel
    };

    // Short times get real travel: half-way up a time fader stands at a fifth of a second.
    static constexpr float timeTravelCentre = 0.2f;

    // clang-format off
    static constexpr std::array definitions {
        Definition { "gain", "Salida", 0.0f, 1.0f, 0.8f, 1, Unit::percent, "gain", "gainShort", Section::output, 12, 7, linearTravel },
        Definition { "tone", "Tono", 0.0f, 1.0f, 1.0f, 1, Unit::percent, "tone", "", Section::voice, 0, noController, linearTravel },
        Definition { "drive", "Saturacion", 0.0f, 1.0f, 0.0f, 1, Unit::percent, "drive", "driveShort", Section::effects, 7, noController, linearTravel },
        Definition { "echo", "Eco", 0.0f, 1.0f, 0.0f, 1, Unit::percent, "echo", "", Section::effects, 8, 12, linearTravel },
        Definition { "space", "Espacio", 0.0f, 1.0f, 0.0f, 1, Unit::percent, "space", "spaceShort", Section::effects, 11, noController, linearTravel },
        Definition { "vowel", "Vocal", 0.0f, 1.0f, 0.45f, 2, Unit::percent, "vowel", "", Section::voice, 1, noController, linearTravel },
        Definition { "voice", "Carácter", 0.0f, 1.0f, 0.5f, 2, Unit::percent, "voice", "voiceShort", Section::voice, 2, 13, linearTravel },
        Definition { "glide", "Portamento", 0.0f, 2.0f, 0.0f, 2, Unit::time, "glide", "glideShort", Section::voice, 3, 5, timeTravelCentre },
        Definition { "vibrato", "Vibrato", 0.0f, 1.0f, 0.0f, 2, Unit::percent, "vibrato", "", Section::voice, 4, 1, linearTravel },
        Definition { "time", "Tiempo de eco", 0.02f, 1.5f, 0.233f, 2, Unit::time, "time", "timeShort", Section::effects, 9, noController, timeTravelCentre },
        Definition { "feedback", "Repeticiones", 0.0f, 0.85f, 0.36f, 2, Unit::percent, "feedback", "feedbackShort", Section::effects, 10, noController, linearTravel },
        Definition { "attack", "Ataque", 0.002f, 1.0f, 0.002f, 2, Unit::time, "attack", "attackShort", Section::envelope, 5, noController, timeTravelCentre },
        Definition { "release", "Liberación", 0.005f, 3.0f, 0.045f, 2, Unit::time, "release", "releaseShort", Section::envelope, 6, noController, timeTravelCentre },
    };
    // clang-format on

    static constexpr int parameterCount = (int) definitions.size();

    // Rows of the table, for readable indexing.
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

    // The row of the fader at `position` in the panel, or -1.
    static constexpr int rowAtFader (int position) noexcept
    {
        for (std::size_t row = 0; row < definitions.size(); ++row)
            if (definitions[row].faderPosition == position)
                return (int) row;
        return -1;
    }

    // The row a MIDI controller stands in for in the fixed map, or -1.
    static constexpr int rowOfController (int number) noexcept
    {
        for (std::size_t row = 0; row < definitions.size(); ++row)
            if (definitions[row].controller != noController && definitions[row].controller == number)
                return (int) row;
        return -1;
    }

    // One past the last fader position of each section.
    static constexpr std::array<int, sectionCount> sectionEnds() noexcept
    {
        std::array<int, sectionCount> ends {};
        for (const auto& definition : definitions)
            for (int s = (int) definition.section; s < sectionCount; ++s)
                ends[(std::size_t) s]++;
        return ends;
    }

    // Every place in the panel taken by exactly one row, the sections standing one after another.
    static constexpr bool fadersAreOrdered() noexcept
    {
        int lastSection = 0;
        for (int position = 0; position < parameterCount; ++position)
        {
            int found = 0;
            for (const auto& definition : definitions)
                found += definition.faderPosition == position ? 1 : 0;
            if (found != 1)
                return false;
            const int section = (int) definitions[(std::size_t) rowAtFader (position)].section;
            if (section < lastSection)
                return false;
            lastSection = section;
        }
        return true;
    }

    static constexpr const char* speciesId = "species";
    static constexpr const char* speciesName = "Especie";
};

static_assert (ParameterTable::releaseRow + 1 == ParameterTable::parameterCount, "one Row name per row");
static_assert (ParameterTable::fadersAreOrdered(), "each row has its own place in the panel, section by section");
} // namespace birdsEngine
