#include "presets/FactoryPresets.h"

#include <cstring>

namespace
{
using Table = birdsEngine::ParameterTable;
} // namespace

std::array<float, Table::parameterCount> FactoryPresets::Preset::values() const
{
    std::array<float, Table::parameterCount> result {};
    for (size_t row = 0; row < result.size(); ++row)
    {
        result[row] = Table::definitions[row].defaultValue;
        for (const auto& setting : settings)
            if (std::strcmp (setting.id, Table::definitions[row].id) == 0)
                result[row] = setting.value;
    }
    return result;
}

const std::vector<FactoryPresets::Preset>& FactoryPresets::all()
{
    static const std::vector<Preset> presets {
        { "cerca-y-seco", "Cerca y seco", { { "gain", 0.95f }, { "release", 0.02f } } },
        { "pio-percusivo",
          "Pío percusivo",
          { { "gain", 0.9f }, { "release", 0.008f }, { "drive", 0.25f }, { "vowel", 0.2f }, { "voice", 0.8f } } },
        { "valle-lejano",
          "Valle lejano",
          { { "gain", 0.7f },
            { "tone", 0.62f },
            { "echo", 0.6f },
            { "time", 0.62f },
            { "feedback", 0.55f },
            { "space", 0.12f },
            { "release", 0.3f } } },
        { "catedral", "Catedral", { { "gain", 0.75f }, { "tone", 0.85f }, { "space", 0.95f }, { "release", 1.2f } } },
        { "coro-del-alba",
          "Coro del alba",
          { { "attack", 0.8f },
            { "release", 2.5f },
            { "space", 0.45f },
            { "echo", 0.25f },
            { "time", 0.41f },
            { "feedback", 0.4f },
            { "vibrato", 0.08f } } },
        { "vocales-silbadas",
          "Vocales silbadas",
          { { "vowel", 0.12f }, { "voice", 0.85f }, { "tone", 0.8f }, { "release", 0.2f } } },
        { "vibrato-ondulante", "Vibrato ondulante", { { "vibrato", 0.75f }, { "release", 0.3f }, { "space", 0.1f } } },
        { "canto-saturado", "Canto saturado", { { "drive", 0.65f }, { "tone", 0.5f }, { "gain", 0.65f } } },
        { "deslizamiento", "Deslizamiento", { { "glide", 0.6f }, { "release", 0.4f }, { "vibrato", 0.05f } } },
        { "sirena-lenta", "Sirena lenta", { { "glide", 2.0f }, { "vibrato", 0.3f }, { "release", 0.8f } } },
        { "bosque-humedo",
          "Bosque húmedo",
          { { "space", 0.35f }, { "tone", 0.5f }, { "vowel", 0.62f }, { "release", 0.5f } } },
        { "eco-rapido", "Eco rápido", { { "echo", 0.7f }, { "time", 0.11f }, { "feedback", 0.6f } } },
        { "golpe-de-eco", "Golpe de eco", { { "echo", 0.55f }, { "time", 0.06f }, { "feedback", 0.05f } } },
        { "canon-profundo",
          "Cañón profundo",
          { { "echo", 0.6f }, { "time", 1.2f }, { "feedback", 0.75f }, { "space", 0.3f }, { "tone", 0.75f } } },
        { "radio-antigua",
          "Radio antigua",
          { { "tone", 0.3f }, { "drive", 0.45f }, { "vowel", 0.7f }, { "voice", 0.2f } } },
        { "niebla", "Niebla", { { "tone", 0.2f }, { "space", 0.5f }, { "gain", 0.9f }, { "attack", 0.15f } } },
        { "vocal-oscura",
          "Vocal oscura",
          { { "vowel", 1.0f }, { "voice", 0.0f }, { "tone", 0.45f }, { "release", 0.25f } } },
        { "vocal-brillante",
          "Vocal brillante",
          { { "vowel", 0.0f }, { "voice", 1.0f }, { "drive", 0.2f }, { "gain", 0.7f } } },
        { "trino-tembloroso", "Trino tembloroso", { { "vibrato", 1.0f }, { "release", 0.08f }, { "tone", 0.9f } } },
        { "colchon-suave",
          "Colchón suave",
          { { "attack", 0.5f }, { "release", 1.5f }, { "tone", 0.45f }, { "space", 0.3f } } },
        { "cueva",
          "Cueva",
          { { "space", 0.7f }, { "echo", 0.35f }, { "time", 0.3f }, { "feedback", 0.5f }, { "tone", 0.6f } } },
        { "grito-distorsionado",
          "Grito distorsionado",
          { { "drive", 1.0f }, { "gain", 0.5f }, { "vowel", 0.05f }, { "voice", 0.95f }, { "space", 0.15f } } },
        { "susurro", "Susurro", { { "attack", 0.2f }, { "tone", 0.3f }, { "gain", 0.9f }, { "vowel", 0.3f } } },
        { "repeticiones-sin-fin",
          "Repeticiones sin fin",
          { { "echo", 0.8f }, { "feedback", 0.85f }, { "time", 0.35f } } },
        { "campanario", "Campanario", { { "space", 0.6f }, { "release", 3.0f }, { "tone", 0.9f } } },
    };
    return presets;
}
