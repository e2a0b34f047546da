#pragma once

#include <array>

namespace birdsEngine
{
// The instrument's controls: the species choice and thirteen float parameters. The rows' order is
// fixed: the host's parameter list, the saved state and the version hints address rows by position.
// The shell builds its host parameters from it, the engine reads it, the render tool and the editor
// name parameters by it.
struct ParameterTable
{
    struct Definition
    {
        const char* id;
        const char* name; // the host's display name (UTF-8)
        float minimum;
        float maximum;
        float defaultValue;
    };

    static constexpr int parameterCount = 13;
    static constexpr int firstVersion2Row = 5; // rows from here on came with the second set of controls

    static constexpr std::array<Definition, parameterCount> definitions { {
        { "gain", "Salida", 0.0f, 1.0f, 0.8f },
        { "tone", "Tono", 0.0f, 1.0f, 1.0f },
        { "drive", "Saturacion", 0.0f, 1.0f, 0.0f },
        { "echo", "Eco", 0.0f, 1.0f, 0.0f },
        { "space", "Espacio", 0.0f, 1.0f, 0.0f },
        { "vowel", "Vocal", 0.0f, 1.0f, 0.45f },
        { "voice", "Carácter", 0.0f, 1.0f, 0.5f },
        { "glide", "Portamento", 0.0f, 2.0f, 0.0f },
        { "vibrato", "Vibrato", 0.0f, 1.0f, 0.0f },
        { "time", "Tiempo de eco", 0.02f, 1.5f, 0.233f },
        { "feedback", "Repeticiones", 0.0f, 0.85f, 0.36f },
        { "attack", "Ataque", 0.002f, 1.0f, 0.002f },
        { "release", "Liberación", 0.005f, 3.0f, 0.045f },
    } };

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

    static constexpr const char* speciesId = "species";
    static constexpr const char* speciesName = "Especie";
};
} // namespace birdsEngine
