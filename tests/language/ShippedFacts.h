#pragma once

// What the shipped documents must hold, whatever their translations: the language list in its
// fixed order, the texts of the three reference languages, and the species of the bird scene.

#include <array>

namespace shipped
{
// Every route of the language list, index 0 first.
constexpr std::array<const char*, 176> routes {
    { "es",  "es-ES", "en",       "ru",      "la",  "ja",  "it",       "fr",       "de",  "nl",    "zh",  "zh-Hant",
      "pt",  "pt-PT", "ca",       "eu",      "gn",  "quz", "cmn-Hans", "yue-Hant", "ko",  "ach",   "aa",  "af",
      "sq",  "alz",   "am",       "ar",      "hy",  "az",  "bm",       "bci",      "bts", "be",    "bn",  "bew",
      "bik", "bs",    "br",       "bg",      "bua", "ceb", "ch",       "ny",       "cv",  "co",    "hr",  "cs",
      "da",  "dov",   "dyu",      "eo",      "et",  "ee",  "fil",      "fi",       "fon", "fr-CA", "fy",  "gl",
      "ka",  "el",    "gu",       "ht",      "cnh", "ha",  "haw",      "he",       "hil", "hi",    "hmn", "hu",
      "is",  "ilo",   "id",       "ga",      "jv",  "kn",  "pam",      "kk",       "km",  "gom",   "kri", "ku",
      "ckb", "ky",    "lo",       "ltg",     "lv",  "li",  "ln",       "lt",       "lg",  "lb",    "mk",  "mad",
      "mak", "mg",    "ms",       "ms-Arab", "ml",  "mam", "mi",       "mr",       "mh",  "mfe",   "chm", "lus",
      "mn",  "nhe",   "nr",       "ne",      "no",  "oc",  "om",       "os",       "pag", "pap",   "ps",  "fa",
      "pl",  "pa",    "rom",      "ro",      "se",  "sm",  "sa",       "gd",       "nso", "st",    "sd",  "si",
      "sk",  "sl",    "so",       "su",      "sw",  "sv",  "tg",       "ta",       "te",  "tet",   "th",  "bo",
      "ti",  "tpi",   "to",       "lua",     "ts",  "tr",  "tyv",      "ak",       "udm", "uk",    "uz",  "vec",
      "vi",  "cy",    "xh",       "sah",     "yo",  "yua", "zu",       "brx",      "dsb", "hne",   "hsb", "ikt",
      "mww", "otq",   "tlh-Latn", "arz",     "nn",  "sc",  "sr-Latn",  "ydd" }
};

// The nine right-to-left languages.
constexpr std::array<const char*, 9> rightToLeft { { "ar", "he", "ckb", "ms-Arab", "ps", "fa", "sd", "arz", "ydd" } };

// The 27 text keys.
constexpr std::array<const char*, 27> keys { { "language",  "vowel",          "voice",
                                               "glide",     "vibrato",        "attack",
                                               "release",   "echo",           "time",
                                               "feedback",  "gain",           "drive",
                                               "space",     "sectionEffects", "sectionOutput",
                                               "preview",   "note",           "species",
                                               "emptyBank", "previewHelp",    "keyboard",
                                               "padHelp",   "sectionVoice",   "sectionEnvelope",
                                               "faderHelp", "tone",           "pad" } };

struct ReferenceText
{
    const char* key;
    const char* en;
    const char* es;
    const char* esES;
};

// The texts of "en", "es" and "es-ES", which are fixed.
constexpr std::array<ReferenceText, 27> referenceTexts { {
    { "language", "Language", "Idioma", "Idioma" },
    { "vowel", "Vowel", "Vocal", "Vocal" },
    { "voice", "Voice character", "Carácter", "Carácter" },
    { "glide", "Glide", "Portamento", "Portamento" },
    { "vibrato", "Vibrato", "Vibrato", "Vibrato" },
    { "attack", "Attack", "Ataque", "Ataque" },
    { "release", "Release", "Liberación", "Liberación" },
    { "echo", "Delay", "Eco", "Eco" },
    { "time", "Delay time", "Tiempo de eco", "Tiempo de eco" },
    { "feedback", "Feedback", "Realimentación", "Realimentación" },
    { "gain", "Volume", "Volumen", "Volumen" },
    { "drive", "Saturation", "Saturación", "Saturación" },
    { "space", "Reverb", "Reverberación", "Reverberación" },
    { "sectionEffects", "Effects", "Efectos", "Efectos" },
    { "sectionOutput", "Output", "Salida", "Salida" },
    { "preview", "Listen", "Escuchar", "Escuchar" },
    { "note", "MIDI note", "Nota MIDI", "Nota MIDI" },
    { "species", "Species", "Especie", "Especie" },
    { "emptyBank", "No species available", "No hay especies disponibles", "No hay especies disponibles" },
    { "previewHelp", "Hold to hear the bird.", "Mantené pulsado para escuchar el ave.",
      "Mantén pulsado para escuchar el ave." },
    { "keyboard", "MIDI keyboard", "Teclado MIDI", "Teclado MIDI" },
    { "padHelp", "Use the arrow keys or drag to change the note (X) and timbre (Y). Hold Space to play.",
      "Usá las flechas o arrastrá para cambiar la nota (X) y el timbre (Y). Mantené pulsada la barra espaciadora para "
      "tocar.",
      "Usa las flechas o arrastra para cambiar la nota (X) y el timbre (Y). Mantén pulsada la barra espaciadora para "
      "tocar." },
    { "sectionVoice", "Voice", "Voz", "Voz" },
    { "sectionEnvelope", "Envelope", "Envolvente", "Envolvente" },
    { "faderHelp",
      "Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End for the limits. Double-click to "
      "reset.",
      "Usá las flechas para ajustar. Mantené Mayús para dar pasos más grandes. Inicio y Fin llevan a los extremos. "
      "Hacé doble clic para restablecer el valor.",
      "Ajusta con las flechas. Mantén Mayús para dar pasos más grandes. Inicio y Fin llevan a los extremos. Haz doble "
      "clic para restablecer el valor." },
    { "tone", "Timbre", "Timbre", "Timbre" },
    { "pad", "XY pad", "Panel XY", "Panel XY" },
} };

// The scientific names of the 65 species the bird scene draws, in alphabetical order.
constexpr std::array<const char*, 65> species { { "Actitis macularius",
                                                  "Alcedo atthis",
                                                  "Anhinga anhinga",
                                                  "Anthus rubescens",
                                                  "Antigone canadensis",
                                                  "Ara ararauna",
                                                  "Branta canadensis",
                                                  "Bubo bubo",
                                                  "Cacatua galerita",
                                                  "Cardellina pusilla",
                                                  "Catharus guttatus",
                                                  "Catharus ustulatus",
                                                  "Charadrius vociferus",
                                                  "Colaptes auratus",
                                                  "Contopus cooperi",
                                                  "Contopus sordidulus",
                                                  "Corthylio calendula",
                                                  "Corvus brachyrhynchos",
                                                  "Corvus corax",
                                                  "Cuculus canorus",
                                                  "Cyanocitta stelleri",
                                                  "Cygnus olor",
                                                  "Dacelo novaeguineae",
                                                  "Dryobates pubescens",
                                                  "Empidonax alnorum",
                                                  "Eudocimus ruber",
                                                  "Euphagus cyanocephalus",
                                                  "Gallinago delicata",
                                                  "Haliaeetus leucocephalus",
                                                  "Hirundo rustica",
                                                  "Junco hyemalis",
                                                  "Leuconotopicus villosus",
                                                  "Megaceryle alcyon",
                                                  "Meleagris gallopavo",
                                                  "Melospiza melodia",
                                                  "Nucifraga columbiana",
                                                  "Pandion haliaetus",
                                                  "Passerculus sandwichensis",
                                                  "Pavo cristatus",
                                                  "Phalaenoptilus nuttallii",
                                                  "Pheucticus melanocephalus",
                                                  "Phoenicopterus ruber",
                                                  "Pica hudsonia",
                                                  "Piranga ludoviciana",
                                                  "Poecile gambeli",
                                                  "Pterodroma sandwichensis",
                                                  "Ramphastos toco",
                                                  "Regulus satrapa",
                                                  "Rhea americana",
                                                  "Selasphorus platycercus",
                                                  "Setophaga coronata",
                                                  "Sialia currucoides",
                                                  "Sitta canadensis",
                                                  "Sitta carolinensis",
                                                  "Sitta pygmaea",
                                                  "Spheniscus magellanicus",
                                                  "Spinus pinus",
                                                  "Strix occidentalis",
                                                  "Sturnus vulgaris",
                                                  "Tachycineta thalassina",
                                                  "Theristicus melanopis",
                                                  "Troglodytes aedon",
                                                  "Turdus migratorius",
                                                  "Vanellus chilensis",
                                                  "Zonotrichia leucophrys" } };
} // namespace shipped
