#include "DemoVoices.h"

#include "species/BirdSpecies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

// Each recipe sketches what a birder hears in the field: the pitch band, the shape of each note,
// the rhythm and the length of one typical phrase. Times are in seconds, pitches in Hz.

namespace demo
{
namespace
{
constexpr double lead = 0.03; // the first note starts after a breath of silence

// Timbres shared by many recipes.
Element& whistle (Phrase& p, double at, double length, std::initializer_list<Point> contour)
{
    return p.tone (at, length, contour).harm ({ 1.0f, 0.06f, 0.02f });
}

Element& flute (Phrase& p, double at, double length, std::initializer_list<Point> contour)
{
    return p.tone (at, length, contour).harm ({ 1.0f, 0.18f, 0.06f, 0.02f }).breath (0.05f);
}

Element& hoot (Phrase& p, double at, double length, std::initializer_list<Point> contour)
{
    return p.tone (at, length, contour).harm ({ 1.0f, 0.22f, 0.06f }).env (0.05, 0.1).breath (0.05f);
}

Element& nasal (Phrase& p, double at, double length, std::initializer_list<Point> contour, double formantHz)
{
    return p.tone (at, length, contour)
        .harm ({ 0.7f, 0.9f, 0.9f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f, 0.12f })
        .formant (formantHz, 0.5, 2.5);
}

Element& caw (Phrase& p, double at, double length, std::initializer_list<Point> contour, double formantHz)
{
    return p.tone (at, length, contour).rich (20, 0.6f).harsh (0.35f).breath (0.3f).formant (formantHz, 0.45, 2.0);
}

Element& honk (Phrase& p, double at, double length, std::initializer_list<Point> contour, double formantHz)
{
    return p.tone (at, length, contour)
        .harm ({ 1.0f, 0.9f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f })
        .harsh (0.15f)
        .breath (0.12f)
        .formant (formantHz, 0.4, 2.5);
}

Element& chip (Phrase& p, double at, double length, double fromHz, double toHz)
{
    return p.tone (at, length, fromHz, toHz).harm ({ 1.0f, 0.12f }).env (0.003, 0.01);
}

// A short twitter note sliding between two random pitches of the small-passerine band.
Element& twitter (Phrase& p, double at, double length)
{
    const double from = p.random.between (3500, 5500);
    const double to = p.random.between (3500, 5500);
    return p.tone (at, length, from, to).harm ({ 1.0f, 0.1f });
}

void rhea (Phrase& p)
{
    // The male's deep booming "ñan-dú", twice, the second boom softer.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 1.35;
        const float g = i == 0 ? 1.0f : 0.75f;
        p.tone (t, 0.42, { { 0, 140 }, { 0.6, 165 }, { 1, 150 } })
            .harm ({ 1.0f, 0.6f, 0.35f, 0.2f, 0.1f })
            .env (0.08, 0.12)
            .breath (0.1f)
            .formant (320, 0.35)
            .amp (g);
        p.tone (t + 0.5, 0.75, { { 0, 135 }, { 0.3, 125 }, { 1, 105 } })
            .harm ({ 1.0f, 0.6f, 0.35f, 0.2f, 0.1f })
            .env (0.06, 0.3)
            .breath (0.1f)
            .vib (4.0, 0.2)
            .formant (300, 0.35)
            .amp (g);
    }
}

void penguin (Phrase& p)
{
    // The donkey-like ecstatic bray: short gasping notes building into long hoarse brays.
    double t = lead;
    for (int i = 0; i < 3; ++i, t += 0.32)
        p.tone (t, 0.16, 470 + i * 25, 520 + i * 25).rich (12, 0.5f).harsh (0.4f).breath (0.3f).amp (0.6f);
    for (int i = 0; i < 2; ++i)
    {
        p.tone (t, 0.95, { { 0, 400 }, { 0.25, 530 }, { 0.8, 500 }, { 1, 380 } })
            .rich (14, 0.55f)
            .harsh (0.45f)
            .breath (0.3f)
            .vib (7.0, 0.5)
            .formant (1100, 0.4)
            .env (0.05, 0.2);
        t += 1.05;
        // Sharp intake of breath between brays.
        p.tone (t, 0.16, 900, 1000).breath (0.85f).harsh (0.3f).amp (0.35f);
        t += 0.24;
    }
}

void flamingo (Phrase& p)
{
    // Goose-like gabbling: two bursts of nasal honks, uneven in rhythm and pitch.
    double t = lead;
    for (int burst = 0; burst < 2; ++burst)
    {
        for (int i = 0; i < 5; ++i)
        {
            const double f = p.random.between (620, 760);
            const double length = i == 4 ? 0.26 : p.random.between (0.11, 0.16);
            honk (p, t, length, { { 0, f * 0.92 }, { 0.4, f * 1.05 }, { 1, f * 0.9 } }, 1600)
                .amp (0.8f + 0.2f * (i % 2));
            t += length + p.random.between (0.06, 0.11);
        }
        t += 0.3;
    }
}

void toucan (Phrase& p)
{
    // Deep croaking "grrunk", a growl rattled by the throat, repeated.
    for (int i = 0; i < 4; ++i)
        p.tone (lead + i * 0.58, 0.36, { { 0, 250 }, { 0.3, 290 }, { 1, 230 } })
            .rich (16, 0.5f)
            .trem (38, 0.8)
            .harsh (0.3f)
            .breath (0.3f)
            .formant (900, 0.5)
            .amp (i == 3 ? 0.8f : 1.0f);
}

void scarletIbis (Phrase& p)
{
    // Mostly silent: soft nasal grunts "hunk-hunk" and a longer one.
    double t = lead;
    for (int i = 0; i < 5; ++i, t += 0.28)
        honk (p, t, 0.12, { { 0, 360 }, { 1, 310 } }, 800).breath (0.25f).amp (0.8f);
    honk (p, t + 0.1, 0.35, { { 0, 340 }, { 0.5, 360 }, { 1, 290 } }, 800).breath (0.25f);
}

void blackFacedIbis (Phrase& p)
{
    // The bandurria's loud metallic, ringing "tuk-tuk-tuk ... kwaaa".
    double t = lead;
    for (int i = 0; i < 6; ++i, t += 0.22)
        nasal (p, t, 0.1, { { 0, 930 }, { 1, 780 } }, 2300).amp (0.85f);
    nasal (p, t + 0.05, 0.55, { { 0, 820 }, { 0.3, 900 }, { 1, 700 } }, 2300).harsh (0.15f);
}

void southernLapwing (Phrase& p)
{
    // The tero's strident, scolding "teu-teu-teu-teu", falling at the end.
    double t = lead;
    for (int i = 0; i < 11; ++i)
    {
        const double top = i < 9 ? 2900 : 2500;
        p.tone (t, 0.1, { { 0, top }, { 0.3, top * 1.03 }, { 1, top * 0.76 } })
            .harm ({ 1.0f, 0.5f, 0.3f, 0.1f })
            .harsh (0.2f)
            .breath (0.15f);
        t += 0.15 - i * 0.003;
    }
}

void americanCrow (Phrase& p)
{
    // Three harsh "caw"s, each rising and breaking down.
    for (int i = 0; i < 3; ++i)
        caw (p, lead + i * 0.55, 0.34, { { 0, 540 }, { 0.3, 630 }, { 1, 470 } }, 1400)
            .harsh (0.5f)
            .breath (0.4f)
            .amp (i == 2 ? 0.85f : 1.0f);
}

void americanPipit (Phrase& p)
{
    // Flight song of quick rising "chwee" notes, then the "pi-pit" call.
    double t = lead;
    for (int i = 0; i < 9; ++i, t += 0.16)
        p.tone (t, 0.09, { { 0, 4300 }, { 1, 6000 } }).harm ({ 1.0f, 0.1f }).env (0.005, 0.02);
    for (int i = 0; i < 2; ++i, t += 0.28)
    {
        chip (p, t + 0.05, 0.04, 6600, 5800);
        chip (p, t + 0.12, 0.045, 6400, 5600);
    }
}

void americanRobin (Phrase& p)
{
    // "Cheerily, cheer-up, cheerio": rich, slurred whistles in short carolled phrases.
    const std::initializer_list<Point> a = { { 0, 2200 }, { 0.45, 2950 }, { 1, 2550 } };
    const std::initializer_list<Point> b = { { 0, 2750 }, { 0.5, 2400 }, { 1, 2100 } };
    const std::initializer_list<Point> c = { { 0, 2400 }, { 0.35, 3100 }, { 1, 2700 } };
    double t = lead;
    flute (p, t, 0.26, a).vib (18, 0.3);
    flute (p, t += 0.42, 0.22, b);
    flute (p, t += 0.38, 0.3, c).vib (18, 0.3);
    flute (p, t += 0.65, 0.24, b);
    flute (p, t += 0.4, 0.26, a);
    flute (p, t += 0.4, 0.3, { { 0, 2600 }, { 0.5, 2300 }, { 1, 1900 } });
}

void yellowRumpedWarbler (Phrase& p)
{
    // A loose, slow trill that sags in pitch, then lifts at the end.
    double t = lead;
    for (int i = 0; i < 14; ++i, t += 0.11)
    {
        const double f = i < 10 ? 4600 - i * 70 : 5200;
        p.tone (t, 0.07, { { 0, f * 1.08 }, { 1, f * 0.9 } }).harm ({ 1.0f, 0.08f }).env (0.006, 0.02);
    }
}

void barnSwallow (Phrase& p)
{
    // Twittering warble with the grating rattle in the middle.
    double t = lead;
    for (int i = 0; i < 10; ++i)
    {
        const double a = p.random.between (3000, 6000), b = p.random.between (3000, 6000);
        const double length = p.random.between (0.05, 0.1);
        p.tone (t, length, a, b).harm ({ 1.0f, 0.1f }).env (0.004, 0.015);
        t += length + 0.03;
    }
    p.tone (t + 0.05, 0.38, 3400, 3600).harm ({ 1.0f, 0.5f, 0.3f }).trem (70, 0.95).breath (0.5f).harsh (0.3f);
    t += 0.5;
    for (int i = 0; i < 4; ++i, t += 0.1)
        twitter (p, t, 0.07);
}

void beltedKingfisher (Phrase& p)
{
    // The long, dry machine-gun rattle.
    for (int i = 0; i < 30; ++i)
        p.tone (lead + i * 0.058, 0.034, 3300 - i * 15.0, 2900 - i * 15.0)
            .harm ({ 1.0f, 0.6f, 0.4f, 0.2f })
            .breath (0.6f)
            .harsh (0.5f)
            .env (0.002, 0.012)
            .amp ((float) p.random.between (0.75, 1.0));
}

void magpie (Phrase& p)
{
    // Harsh "shek-shek-shek" chatter and a querulous rising "mag?".
    double t = lead;
    for (int i = 0; i < 8; ++i, t += 0.125)
        caw (p, t, 0.08, { { 0, 1500 }, { 1, 1700 } }, 3000).breath (0.6f).harsh (0.5f).env (0.004, 0.03);
    nasal (p, t + 0.2, 0.28, { { 0, 900 }, { 1, 1300 } }, 2400).harsh (0.2f);
}

void blackHeadedGrosbeak (Phrase& p)
{
    // A sweet, fast, robin-like warble run together without pauses.
    double t = lead;
    for (int i = 0; i < 11; ++i)
    {
        const double a = p.random.between (1900, 3600), b = p.random.between (1900, 3600);
        const double length = p.random.between (0.12, 0.18);
        flute (p, t, length, { { 0, a }, { 0.5, (a + b) / 2 * 1.1 }, { 1, b } });
        t += length + 0.04;
    }
}

void brewersBlackbird (Phrase& p)
{
    // A creaky, squeaky rising "ksheee" after a dry "tsk", twice, then a "tchup".
    double t = lead;
    for (int i = 0; i < 2; ++i)
    {
        p.knock (t, 3500, 0.6f);
        p.tone (t + 0.06, 0.42, 2500, 5600).harm ({ 1.0f, 0.4f, 0.2f }).trem (110, 0.7).breath (0.3f).harsh (0.2f);
        t += 0.75;
    }
    p.tone (t, 0.06, 2800, 1800).harm ({ 1.0f, 0.5f }).breath (0.3f);
}

void broadTailedHummingbird (Phrase& p)
{
    // The male's metallic wing trill, swelling past, and a few sharp "chip"s.
    p.tone (lead, 1.25, { { 0, 5600 }, { 0.5, 6000 }, { 1, 5700 } })
        .harm ({ 1.0f, 0.3f })
        .trem (45, 0.9)
        .breath (0.35f)
        .env (0.35, 0.4);
    for (int i = 0; i < 3; ++i)
        chip (p, lead + 1.45 + i * 0.18, 0.03, 7200, 6500);
}

void nutcracker (Phrase& p)
{
    // Drawn-out, grating "kraaa", three times.
    for (int i = 0; i < 3; ++i)
        caw (p, lead + i * 0.72, 0.5, { { 0, 680 }, { 0.3, 780 }, { 1, 640 } }, 2000)
            .harsh (0.6f)
            .breath (0.5f)
            .trem (30, 0.35);
}

void raven (Phrase& p)
{
    // Deep, hollow, resonant "kronk" and a wooden "tok".
    for (int i = 0; i < 3; ++i)
        caw (p, lead + i * 0.6, 0.3, { { 0, 290 }, { 0.35, 340 }, { 1, 270 } }, 900)
            .harm ({ 1.0f, 0.9f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f })
            .harsh (0.3f)
            .breath (0.2f);
    p.knock (lead + 1.85, 900, 0.8f);
}

void junco (Phrase& p)
{
    // A musical trill on one pitch, swelling slightly.
    for (int i = 0; i < 23; ++i)
        p.tone (lead + i * 0.07, 0.048, 4700, 3800)
            .harm ({ 1.0f, 0.1f })
            .env (0.004, 0.015)
            .amp (0.7f + 0.3f * (float) i / 22.0f);
}

void downyWoodpecker (Phrase& p)
{
    // A soft "pik", the descending whinny, then a slow drum roll.
    chip (p, lead, 0.04, 4600, 4000).harm ({ 1.0f, 0.3f }).breath (0.1f);
    double t = lead + 0.3;
    for (int i = 0; i < 14; ++i)
    {
        const double f = 3900 - i * 90.0;
        p.tone (t, 0.05, f * 1.05, f * 0.95).harm ({ 1.0f, 0.3f, 0.1f }).env (0.004, 0.015);
        t += 0.085 - i * 0.0015;
    }
    t += 0.35;
    for (int i = 0; i < 16; ++i)
        p.knock (t + i * 0.062, 1250, 1.0f - 0.02f * i);
}

void starling (Phrase& p)
{
    // A medley: the falling wolf-whistle, clicks, a rattle, a rising whistle, a squeaky buzz.
    double t = lead;
    whistle (p, t, 0.42, { { 0, 3300 }, { 0.25, 3600 }, { 0.6, 1700 }, { 1, 1500 } });
    t += 0.55;
    for (int i = 0; i < 4; ++i)
        p.knock (t + i * 0.05, 3200, 0.7f);
    t += 0.32;
    p.tone (t, 0.3, 2500, 2400).harm ({ 1.0f, 0.5f, 0.3f }).trem (60, 0.9).breath (0.4f);
    t += 0.42;
    whistle (p, t, 0.32, { { 0, 1500 }, { 1, 4000 } });
    t += 0.42;
    p.tone (t, 0.26, 5000, 5200).harm ({ 1.0f, 0.3f }).vib (30, 2.0).breath (0.2f);
    t += 0.36;
    chip (p, t, 0.05, 4000, 3000);
    chip (p, t + 0.1, 0.05, 4200, 3200);
}

void goldenCrownedKinglet (Phrase& p)
{
    // Very high, thin "tsee-tsee-tsee" rising, then a tumbling chatter.
    double t = lead;
    for (int i = 0; i < 6; ++i, t += 0.14)
        p.tone (t, 0.08, 7000 + i * 120, 7300 + i * 120).env (0.006, 0.02);
    for (int i = 0; i < 9; ++i, t += 0.07)
        p.tone (t, 0.04, i % 2 ? 5600 - i * 60.0 : 6600 - i * 60.0, 5400 - i * 60.0).env (0.003, 0.01);
}

void hairyWoodpecker (Phrase& p)
{
    // A loud, sharp "peek!" twice, then a fast drum roll.
    chip (p, lead, 0.06, 4100, 3500).harm ({ 1.0f, 0.5f, 0.3f }).breath (0.15f);
    chip (p, lead + 0.45, 0.06, 4100, 3500).harm ({ 1.0f, 0.5f, 0.3f }).breath (0.15f);
    const double t = lead + 0.85;
    for (int i = 0; i < 26; ++i)
        p.knock (t + i * 0.038, 1500, 1.0f - 0.015f * i);
}

void hermitThrush (Phrase& p)
{
    // A long pure opening note, then a fluty cascade with a second voice ringing above it.
    const double starts[] = { lead, lead + 1.55 };
    const double keys[] = { 2700, 3300 };
    for (int k = 0; k < 2; ++k)
    {
        double t = starts[k];
        whistle (p, t, 0.38, { { 0, keys[k] }, { 1, keys[k] * 1.01 } }).vib (6, 0.1).env (0.03, 0.05);
        t += 0.42;
        for (int i = 0; i < 8; ++i)
        {
            const double f = keys[k] * 1.3 + p.random.between (-400, 1400);
            const double length = 0.075;
            flute (p, t, length, { { 0, f }, { 1, f * p.random.between (0.9, 1.1) } }).breath (0.08f);
            p.tone (t, length, f * 1.5, f * 1.5).amp (0.3f).env (0.01, 0.03);
            t += length + 0.01;
        }
    }
}

void houseWren (Phrase& p)
{
    // A bubbly, tumbling cascade: a harsh start, then rapid trills falling in steps.
    double t = lead;
    for (int i = 0; i < 4; ++i, t += 0.07)
        p.tone (t, 0.04, 3500, 3300).harm ({ 1.0f, 0.5f }).breath (0.45f).harsh (0.3f);
    const double tops[] = { 5200, 3000, 4300 };
    const double bottoms[] = { 3200, 4200, 3600 };
    for (int section = 0; section < 3; ++section)
        for (int i = 0; i < 10; ++i, t += 0.062)
            p.tone (t, 0.045, tops[section] - i * 40.0, bottoms[section] - i * 40.0)
                .harm ({ 1.0f, 0.15f })
                .env (0.003, 0.012);
}

void mountainBluebird (Phrase& p)
{
    // Soft, low, warbled "few" and "tru-lee" notes.
    const double pitches[][2] = { { 2300, 2000 }, { 2600, 2900 }, { 2200, 2500 }, { 2800, 2400 }, { 2400, 2100 } };
    double t = lead;
    for (const auto& f : pitches)
    {
        flute (p, t, 0.18, { { 0, f[0] }, { 1, f[1] } }).vib (12, 0.5).env (0.02, 0.05).amp (0.8f);
        t += 0.38;
    }
}

void mountainChickadee (Phrase& p)
{
    // The whistled "fee-bee-bee", then a hoarse "chick-a-dee-dee".
    double t = lead;
    whistle (p, t, 0.3, { { 0, 3900 }, { 1, 3850 } }).env (0.02, 0.04);
    whistle (p, t += 0.4, 0.25, { { 0, 3350 }, { 1, 3300 } }).env (0.02, 0.04);
    whistle (p, t += 0.33, 0.28, { { 0, 3350 }, { 0.5, 3300 }, { 1, 3100 } }).env (0.02, 0.04);
    t += 0.55;
    chip (p, t, 0.04, 7000, 5500).breath (0.2f);
    chip (p, t + 0.07, 0.04, 6000, 5000).breath (0.2f);
    for (int i = 0; i < 3; ++i)
        p.tone (t + 0.18 + i * 0.22, 0.18, 3300, 3200)
            .harm ({ 1.0f, 0.6f, 0.3f })
            .trem (90, 0.6)
            .breath (0.4f)
            .harsh (0.2f);
}

void northernFlicker (Phrase& p)
{
    // A loud "klee-yer", then the long ringing "wik-wik-wik-wik" series.
    p.tone (lead, 0.35, { { 0, 2800 }, { 0.3, 3100 }, { 1, 2000 } })
        .harm ({ 1.0f, 0.6f, 0.3f })
        .harsh (0.3f)
        .breath (0.25f);
    for (int i = 0; i < 20; ++i)
        p.tone (lead + 0.55 + i * 0.14, 0.07, 1350, 1500)
            .harm ({ 1.0f, 0.7f, 0.5f, 0.3f })
            .breath (0.15f)
            .harsh (0.1f)
            .amp (i < 3 ? 0.6f + 0.13f * i : 1.0f);
}

void oliveSidedFlycatcher (Phrase& p)
{
    // "Quick, three beers!": a short note, a high one, and a long slur down.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 1.35;
        whistle (p, t, 0.08, { { 0, 2200 }, { 1, 2700 } }).harm ({ 1.0f, 0.2f });
        whistle (p, t + 0.2, 0.22, { { 0, 3300 }, { 1, 3500 } }).harm ({ 1.0f, 0.2f });
        whistle (p, t + 0.5, 0.42, { { 0, 3400 }, { 0.3, 3300 }, { 1, 2400 } }).harm ({ 1.0f, 0.2f });
    }
}

void pineSiskin (Phrase& p)
{
    // Twitters and the rising, buzzy "zreeeee".
    double t = lead;
    for (int i = 0; i < 6; ++i, t += 0.09)
        twitter (p, t, 0.05);
    p.tone (t + 0.05, 0.62, 2800, 5200).harm ({ 1.0f, 0.4f, 0.2f }).trem (80, 0.8).breath (0.3f).env (0.05, 0.05);
    t += 0.8;
    for (int i = 0; i < 5; ++i, t += 0.09)
        twitter (p, t, 0.05);
}

void pygmyNuthatch (Phrase& p)
{
    // Excited, high piping "ti-di ti-di".
    for (int i = 0; i < 16; ++i)
    {
        const double f = i % 2 ? 5400 : 4800;
        const double gap = (i / 2) * 0.22 + (i % 2) * 0.08;
        p.tone (lead + gap, 0.05, f * 0.95, f * 1.05).harm ({ 1.0f, 0.2f }).env (0.004, 0.015);
    }
}

void redBreastedNuthatch (Phrase& p)
{
    // Nasal, tinny "ank ank ank", like a toy trumpet.
    for (int i = 0; i < 7; ++i)
        nasal (p, lead + i * 0.2, 0.1, { { 0, 940 }, { 1, 1000 } }, 2500).env (0.008, 0.03);
}

void rubyCrownedKinglet (Phrase& p)
{
    // "Tee-tee-tee, tew-tew-tew-tew, tee-da-leet tee-da-leet": loud for its size.
    double t = lead;
    for (int i = 0; i < 4; ++i, t += 0.12)
        p.tone (t, 0.06, 7000, 7200).env (0.005, 0.02).amp (0.6f);
    for (int i = 0; i < 4; ++i, t += 0.13)
        p.tone (t, 0.07, 4700, 4300).harm ({ 1.0f, 0.1f }).env (0.005, 0.02);
    for (int i = 0; i < 3; ++i, t += 0.36)
    {
        chip (p, t, 0.06, 3400, 3700);
        chip (p, t + 0.09, 0.06, 4400, 4700);
        chip (p, t + 0.18, 0.09, 5300, 6000);
    }
}

void savannahSparrow (Phrase& p)
{
    // Insect-like "tsit-tsit-tsit tseeeee-tsaay": thin chips, a high buzz and a lower one.
    double t = lead;
    for (int i = 0; i < 3; ++i, t += 0.16)
        p.tone (t, 0.03, 7800, 7400).env (0.003, 0.01);
    p.tone (t + 0.05, 0.6, 7000, 7100).harm ({ 1.0f, 0.1f }).trem (60, 0.8).breath (0.3f).env (0.03, 0.05);
    p.tone (t + 0.7, 0.3, 5200, 4800).harm ({ 1.0f, 0.2f }).trem (40, 0.85).breath (0.3f);
}

void songSparrow (Phrase& p)
{
    // "Maids, maids, maids, put on your tea-kettle-ettle-ettle".
    double t = lead;
    for (int i = 0; i < 3; ++i, t += 0.26)
        whistle (p, t, 0.15, { { 0, 2500 }, { 0.2, 2700 }, { 1, 2600 } }).env (0.005, 0.03);
    p.tone (t + 0.05, 0.26, 4000, 3900).harm ({ 1.0f, 0.3f }).trem (100, 0.8).breath (0.3f);
    t += 0.4;
    const double steps[] = { 4400, 3600, 3900, 3100 };
    for (double f : steps)
    {
        chip (p, t, 0.07, f * 1.1, f * 0.9);
        t += 0.11;
    }
    for (int i = 0; i < 9; ++i, t += 0.065)
        chip (p, t, 0.04, 3400 - i * 60.0, 2800 - i * 60.0);
}

void spottedSandpiper (Phrase& p)
{
    // Clear, rising "weet-weet-weet" whistles.
    for (int i = 0; i < 8; ++i)
        whistle (p, lead + i * 0.17, 0.09, { { 0, 3100 }, { 1, 3850 } })
            .harm ({ 1.0f, 0.1f })
            .amp (i == 0 ? 0.7f : 1.0f);
}

void stellersJay (Phrase& p)
{
    // Harsh, scolding "shack-shack-shack" and a lower "shook".
    for (int i = 0; i < 6; ++i)
        caw (p, lead + i * 0.2, 0.14, { { 0, 1400 }, { 1, 1300 } }, 2500).breath (0.65f).harsh (0.4f);
    caw (p, lead + 1.35, 0.22, { { 0, 900 }, { 1, 750 } }, 1800);
}

void swainsonsThrush (Phrase& p)
{
    // Fluty notes spiralling upward, then a softer second spiral.
    for (int k = 0; k < 2; ++k)
    {
        double t = lead + k * 1.25;
        for (int i = 0; i < 9; ++i, t += 0.115)
        {
            const double f = 1700 * std::pow (2.8, i / 8.0);
            flute (p, t, 0.1, { { 0, f }, { 1, f * 1.05 } }).vib (22, 1.5).amp (k == 0 ? 1.0f : 0.6f);
        }
    }
}

void violetGreenSwallow (Phrase& p)
{
    // Thin twittering "chit-chit-tsweet".
    double t = lead;
    for (int group = 0; group < 4; ++group)
    {
        chip (p, t, 0.04, 5200, 4600);
        chip (p, t + 0.09, 0.04, 5200, 4600);
        p.tone (t + 0.2, 0.09, 4200, 5800).harm ({ 1.0f, 0.1f });
        t += 0.45;
    }
}

void westernTanager (Phrase& p)
{
    // Hoarse, burry robin-like phrases and the "pit-er-ick" call.
    double t = lead;
    for (int i = 0; i < 5; ++i)
    {
        const double a = p.random.between (2000, 2900), b = p.random.between (2000, 2900);
        flute (p, t, 0.26, { { 0, a }, { 0.5, std::max (a, b) * 1.1 }, { 1, b } })
            .harsh (0.25f)
            .breath (0.25f)
            .trem (60, 0.3);
        t += 0.42;
    }
    chip (p, t + 0.1, 0.04, 2600, 2400);
    chip (p, t + 0.17, 0.04, 3600, 3300);
    chip (p, t + 0.24, 0.05, 3100, 2900);
}

void westernWoodPewee (Phrase& p)
{
    // The burry, nasal, falling "peeer".
    for (int i = 0; i < 2; ++i)
        p.tone (lead + i * 1.0, 0.58, { { 0, 4000 }, { 0.15, 4200 }, { 1, 2900 } })
            .harm ({ 1.0f, 0.3f, 0.2f })
            .trem (45, 0.5)
            .breath (0.12f)
            .env (0.02, 0.1);
}

void whiteBreastedNuthatch (Phrase& p)
{
    // A rapid nasal "wer-wer-wer-wer" song and a "yank".
    for (int i = 0; i < 11; ++i)
        nasal (p, lead + i * 0.12, 0.08, { { 0, 820 }, { 1, 880 } }, 2000).env (0.008, 0.02);
    nasal (p, lead + 1.5, 0.14, { { 0, 700 }, { 0.5, 780 }, { 1, 720 } }, 1800);
}

void whiteCrownedSparrow (Phrase& p)
{
    // A clear whistle, a higher slur, a buzzy trill, a chatter and a low buzz.
    double t = lead;
    whistle (p, t, 0.45, { { 0, 3900 }, { 1, 4000 } }).env (0.02, 0.04);
    whistle (p, t += 0.5, 0.2, { { 0, 4800 }, { 1, 4400 } });
    p.tone (t += 0.26, 0.4, 3500, 3400).harm ({ 1.0f, 0.2f }).trem (55, 0.8).breath (0.25f);
    t += 0.46;
    for (int i = 0; i < 4; ++i, t += 0.07)
        chip (p, t, 0.04, 4200, 3600);
    p.tone (t + 0.05, 0.3, 3100, 2900).harm ({ 1.0f, 0.3f }).trem (40, 0.85).breath (0.3f);
}

void wildTurkey (Phrase& p)
{
    // The gurgling, falling gobble, then two "putt" clucks.
    p.tone (lead, 0.95, { { 0, 850 }, { 0.2, 950 }, { 1, 480 } })
        .rich (14, 0.6f)
        .trem (22, 0.95)
        .harsh (0.4f)
        .breath (0.25f)
        .formant (1200, 0.45);
    for (int i = 0; i < 2; ++i)
        p.tone (lead + 1.3 + i * 0.35, 0.05, 1300, 1000).rich (8, 0.7f).breath (0.4f);
}

void wilsonsSnipe (Phrase& p)
{
    // Winnowing: a hollow, pulsing "huhuhuhuhu" that rises and falls.
    p.tone (lead, 1.9, { { 0, 480 }, { 0.55, 680 }, { 1, 540 } })
        .harm ({ 1.0f, 0.3f, 0.1f })
        .trem (11, 1.0)
        .breath (0.25f)
        .env (0.3, 0.4);
}

void wilsonsWarbler (Phrase& p)
{
    // A rapid, accelerating chatter of chips, dropping in pitch.
    double t = lead;
    for (int i = 0; i < 15; ++i)
    {
        const double f = 6200 - i * 110.0;
        chip (p, t, 0.05, f, f * 0.68);
        t += 0.095 - i * 0.002;
    }
}

void peafowl (Phrase& p)
{
    // Loud plaintive screams "may-AWE".
    for (int i = 0; i < 3; ++i)
    {
        const double t = lead + i * 0.9;
        honk (p, t, 0.15, { { 0, 700 }, { 1, 900 } }, 2000).amp (0.6f);
        honk (p, t + 0.17, 0.45, { { 0, 1100 }, { 0.35, 1250 }, { 1, 850 } }, 2000).harsh (0.15f);
    }
}

void commonCuckoo (Phrase& p)
{
    // "Cu-coo", a falling third, twice.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 0.9;
        hoot (p, t, 0.2, { { 0, 670 }, { 1, 650 } }).env (0.02, 0.06);
        hoot (p, t + 0.3, 0.36, { { 0, 545 }, { 1, 520 } }).env (0.02, 0.15);
    }
}

void eagleOwl (Phrase& p)
{
    // The deep, far-carrying "oo-HU", twice.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 1.1;
        hoot (p, t, 0.25, { { 0, 320 }, { 1, 330 } }).env (0.04, 0.06).amp (0.7f);
        hoot (p, t + 0.35, 0.45, { { 0, 330 }, { 0.3, 325 }, { 1, 300 } }).env (0.06, 0.15);
    }
}

void kookaburra (Phrase& p)
{
    // The laugh: low chuckles building to a loud, see-sawing "ha-HA-ha-HA" and dying away.
    double t = lead;
    for (int i = 0; i < 8; ++i, t += 0.12)
        caw (p, t, 0.08, { { 0, 650 }, { 0.5, 820 }, { 1, 700 } }, 1500).amp (0.35f + 0.04f * i).harsh (0.3f);
    for (int i = 0; i < 22; ++i)
    {
        const bool high = i % 2 == 1;
        const double top = high ? 1750 : 1250;
        const double swell = i < 12 ? 0.6 + 0.4 * i / 11.0 : 1.0 - 0.03 * (i - 12);
        caw (p, t, high ? 0.13 : 0.1, { { 0, top * 0.7 }, { 0.45, top }, { 1, top * 0.75 } }, 2200)
            .harsh (0.35f)
            .breath (0.35f)
            .amp ((float) swell);
        t += high ? 0.16 : 0.13;
    }
    for (int i = 0; i < 6; ++i, t += 0.14)
        caw (p, t, 0.08, { { 0, 800 - i * 40.0 }, { 1, 650 - i * 40.0 } }, 1500).amp (0.6f - 0.07f * i);
}

void macaw (Phrase& p)
{
    // Raucous, grating "raaah" screeches.
    for (int i = 0; i < 3; ++i)
        caw (p, lead + i * 0.75, 0.46, { { 0, 980 }, { 0.3, 1150 }, { 1, 900 } }, 2500).harsh (0.6f).breath (0.55f);
}

void cockatoo (Phrase& p)
{
    // An ear-splitting, grating screech, rising at the end, twice.
    for (int i = 0; i < 2; ++i)
        caw (p, lead + i * 1.1, 0.9, { { 0, 800 }, { 0.6, 950 }, { 1, 1100 } }, 3000)
            .harsh (0.8f)
            .breath (0.7f)
            .trem (35, 0.35)
            .env (0.03, 0.1);
}

void muteSwan (Phrase& p)
{
    // Quiet snorting grunts and a hiss.
    for (int i = 0; i < 3; ++i)
        honk (p, lead + i * 0.42, 0.25, { { 0, 300 }, { 1, 255 } }, 900).breath (0.3f).amp (0.8f);
    p.tone (lead + 1.4, 0.65, 3000, 3000).breath (1.0f).env (0.08, 0.2).amp (0.5f);
}

void commonKingfisher (Phrase& p)
{
    // Shrill, piercing "tseee" whistles and a "chi-kee".
    const double at[] = { 0.0, 0.24, 0.55, 0.8 };
    for (double a : at)
        whistle (p, lead + a, 0.11, { { 0, 6200 }, { 1, 5400 } }).harm ({ 1.0f, 0.1f });
    chip (p, lead + 1.15, 0.05, 5000, 4600);
    whistle (p, lead + 1.23, 0.14, { { 0, 5600 }, { 1, 6400 } });
}

void alderFlycatcher (Phrase& p)
{
    // Burry "rree-BEE-o", twice.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 1.0;
        p.tone (t, 0.13, 3000, 3200).harm ({ 1.0f, 0.3f }).trem (80, 0.7).breath (0.2f);
        p.tone (t + 0.16, 0.26, 4200, 4500).harm ({ 1.0f, 0.3f }).trem (80, 0.6).breath (0.2f);
        whistle (p, t + 0.45, 0.12, { { 0, 3600 }, { 1, 3300 } });
    }
}

void anhinga (Phrase& p)
{
    // Dry, clicking, guttural rattles.
    for (int i = 0; i < 2; ++i)
        p.tone (lead + i * 0.85, 0.6, 260, 220)
            .rich (16, 0.5f)
            .trem (28, 1.0)
            .breath (0.5f)
            .harsh (0.5f)
            .formant (800, 0.4);
}

void baldEagle (Phrase& p)
{
    // Weak, high piping "kleek-kik-ik-ik-ik", twice.
    for (int k = 0; k < 2; ++k)
    {
        double t = lead + k * 1.05;
        p.tone (t, 0.15, 3000, 3400).harm ({ 1.0f, 0.4f, 0.2f }).harsh (0.15f);
        t += 0.22;
        for (int i = 0; i < 8; ++i, t += 0.09)
            p.tone (t, 0.06, 3200 - i * 70.0, 3000 - i * 70.0)
                .harm ({ 1.0f, 0.4f, 0.2f })
                .harsh (0.15f)
                .env (0.004, 0.02);
    }
}

void canadaGoose (Phrase& p)
{
    // "Ah-HONK": a low note breaking up into the honk, three times.
    for (int i = 0; i < 3; ++i)
    {
        const double t = lead + i * 0.58;
        honk (p, t, 0.12, { { 0, 330 }, { 1, 350 } }, 1300).amp (0.6f);
        honk (p, t + 0.12, 0.26, { { 0, 720 }, { 0.3, 700 }, { 1, 620 } }, 1300).harsh (0.2f);
    }
}

void poorwill (Phrase& p)
{
    // "Poor-will-ip": a level note, a rising one and a short tip.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 0.85;
        whistle (p, t, 0.18, { { 0, 1700 }, { 1, 1720 } });
        whistle (p, t + 0.24, 0.25, { { 0, 1900 }, { 1, 2600 } });
        whistle (p, t + 0.55, 0.05, { { 0, 1900 }, { 1, 1750 } }).amp (0.5f);
    }
}

void killdeer (Phrase& p)
{
    // Shrill "kill-DEEE-dee-dee".
    for (int k = 0; k < 2; ++k)
    {
        double t = lead + k * 1.05;
        p.tone (t, 0.1, 3400, 3000).harm ({ 1.0f, 0.3f, 0.1f }).harsh (0.1f);
        p.tone (t += 0.14, 0.24, { { 0, 3200 }, { 0.4, 4000 }, { 1, 3300 } }).harm ({ 1.0f, 0.3f, 0.1f }).harsh (0.1f);
        t += 0.3;
        for (int i = 0; i < 3; ++i, t += 0.15)
            p.tone (t, 0.1, 3700 - i * 200.0, 3200 - i * 200.0).harm ({ 1.0f, 0.3f, 0.1f }).harsh (0.1f);
    }
}

void osprey (Phrase& p)
{
    // A series of shrill, rising "cheep" whistles.
    for (int i = 0; i < 9; ++i)
        p.tone (lead + i * 0.25, 0.12, 2250 - i * 25.0, 2850 - i * 25.0).harm ({ 1.0f, 0.3f, 0.1f }).harsh (0.1f);
}

void sandhillCrane (Phrase& p)
{
    // The rolling, trumpeting bugle "garooo-a-a-a", twice.
    for (int i = 0; i < 2; ++i)
        honk (p, lead + i * 1.15, 0.95, { { 0, 880 }, { 0.3, 1000 }, { 1, 840 } }, 1800)
            .trem (22, 0.8)
            .harsh (0.2f)
            .env (0.03, 0.15);
}

void spottedOwl (Phrase& p)
{
    // Four hoots: "hoo ... hoo-hoo ... hooooo".
    double t = lead;
    hoot (p, t, 0.25, { { 0, 400 }, { 1, 410 } });
    hoot (p, t += 0.6, 0.18, { { 0, 420 }, { 1, 425 } });
    hoot (p, t += 0.26, 0.18, { { 0, 430 }, { 1, 430 } });
    hoot (p, t += 0.5, 0.6, { { 0, 420 }, { 0.4, 425 }, { 1, 380 } }).env (0.05, 0.25);
}

void hawaiianPetrel (Phrase& p)
{
    // Moaning, nasal "ooo-ah-ooo" night calls.
    for (int i = 0; i < 2; ++i)
    {
        const double t = lead + i * 1.4;
        p.tone (t, 0.35, 700, 800).harm ({ 1.0f, 0.6f, 0.4f, 0.3f, 0.2f }).breath (0.15f).vib (6, 0.4);
        p.tone (t + 0.38, 0.3, 1100, 900).harm ({ 1.0f, 0.7f, 0.5f, 0.4f, 0.3f }).harsh (0.2f).breath (0.2f);
        p.tone (t + 0.7, 0.45, 750, 650).harm ({ 1.0f, 0.6f, 0.4f, 0.3f, 0.2f }).breath (0.15f).vib (6, 0.4);
    }
}
// One recipe per species, keyed by bank identifier: the order of the rows carries no meaning.
struct Recipe
{
    const char* identifier;
    const char* name;
    void (*recipe) (Phrase&);
};

const Recipe recipes[] {
    { "rhea-americana", "Ñandú", rhea },
    { "spheniscus-magellanicus", "Pingüino de Magallanes", penguin },
    { "phoenicopterus-ruber", "Flamenco americano", flamingo },
    { "ramphastos-toco", "Tucán grande", toucan },
    { "eudocimus-ruber", "Corocoro colorado", scarletIbis },
    { "theristicus-melanopis", "Bandurria austral", blackFacedIbis },
    { "vanellus-chilensis", "Tero común", southernLapwing },
    { "corvus-brachyrhynchos", "Cuervo americano", americanCrow },
    { "anthus-rubescens", "Cachirla norteamericana", americanPipit },
    { "turdus-migratorius", "Zorzal americano", americanRobin },
    { "setophaga-coronata", "Reinita coronada", yellowRumpedWarbler },
    { "hirundo-rustica", "Golondrina tijerita", barnSwallow },
    { "megaceryle-alcyon", "Martín pescador norteño", beltedKingfisher },
    { "pica-hudsonia", "Urraca de pico negro", magpie },
    { "pheucticus-melanocephalus", "Picogrueso cabecinegro", blackHeadedGrosbeak },
    { "euphagus-cyanocephalus", "Tordo de Brewer", brewersBlackbird },
    { "selasphorus-platycercus", "Colibrí coliancho", broadTailedHummingbird },
    { "nucifraga-columbiana", "Cascanueces americano", nutcracker },
    { "corvus-corax", "Cuervo grande", raven },
    { "junco-hyemalis", "Junco ojioscuro", junco },
    { "dryobates-pubescens", "Carpintero pubescente", downyWoodpecker },
    { "sturnus-vulgaris", "Estornino pinto", starling },
    { "regulus-satrapa", "Reyezuelo de corona dorada", goldenCrownedKinglet },
    { "leuconotopicus-villosus", "Carpintero velloso", hairyWoodpecker },
    { "catharus-guttatus", "Zorzal ermitaño", hermitThrush },
    { "troglodytes-aedon", "Ratona común", houseWren },
    { "sialia-currucoides", "Azulejo de montaña", mountainBluebird },
    { "poecile-gambeli", "Carbonero montañés", mountainChickadee },
    { "colaptes-auratus", "Carpintero de pechera", northernFlicker },
    { "contopus-cooperi", "Pibí boreal", oliveSidedFlycatcher },
    { "spinus-pinus", "Jilguero de los pinos", pineSiskin },
    { "sitta-pygmaea", "Sita pigmea", pygmyNuthatch },
    { "sitta-canadensis", "Sita canadiense", redBreastedNuthatch },
    { "corthylio-calendula", "Reyezuelo de rubí", rubyCrownedKinglet },
    { "passerculus-sandwichensis", "Gorrión sabanero", savannahSparrow },
    { "melospiza-melodia", "Gorrión cantor", songSparrow },
    { "actitis-macularius", "Playero manchado", spottedSandpiper },
    { "cyanocitta-stelleri", "Chara de Steller", stellersJay },
    { "catharus-ustulatus", "Zorzalito boreal", swainsonsThrush },
    { "tachycineta-thalassina", "Golondrina verdemar", violetGreenSwallow },
    { "piranga-ludoviciana", "Piranga aliblanca", westernTanager },
    { "contopus-sordidulus", "Pibí occidental", westernWoodPewee },
    { "sitta-carolinensis", "Sita pechiblanca", whiteBreastedNuthatch },
    { "zonotrichia-leucophrys", "Chingolo coroniblanco", whiteCrownedSparrow },
    { "meleagris-gallopavo", "Pavo salvaje", wildTurkey },
    { "gallinago-delicata", "Becasina de Wilson", wilsonsSnipe },
    { "cardellina-pusilla", "Reinita de Wilson", wilsonsWarbler },
    { "pavo-cristatus", "Pavo real", peafowl },
    { "cuculus-canorus", "Cuco común", commonCuckoo },
    { "bubo-bubo", "Búho real", eagleOwl },
    { "dacelo-novaeguineae", "Cucaburra común", kookaburra },
    { "ara-ararauna", "Guacamayo azulamarillo", macaw },
    { "cacatua-galerita", "Cacatúa galerita", cockatoo },
    { "cygnus-olor", "Cisne vulgar", muteSwan },
    { "alcedo-atthis", "Martín pescador común", commonKingfisher },
    { "empidonax-alnorum", "Mosquero alisero", alderFlycatcher },
    { "anhinga-anhinga", "Aninga", anhinga },
    { "haliaeetus-leucocephalus", "Águila calva", baldEagle },
    { "branta-canadensis", "Ganso canadiense", canadaGoose },
    { "phalaenoptilus-nuttallii", "Chotacabras pachacua", poorwill },
    { "charadrius-vociferus", "Chorlo gritón", killdeer },
    { "pandion-haliaetus", "Águila pescadora", osprey },
    { "antigone-canadensis", "Grulla canadiense", sandhillCrane },
    { "strix-occidentalis", "Cárabo californiano", spottedOwl },
    { "pterodroma-sandwichensis", "Petrel hawaiano", hawaiianPetrel },
};

std::vector<Voice> voicesInSpeciesOrder()
{
    for (const auto& row : recipes)
    {
        if (BirdSpecies::withIdentifier (row.identifier) == nullptr)
            throw std::logic_error (std::string ("a demo voice for an unknown species: ") + row.identifier);
        if (std::count_if (std::begin (recipes), std::end (recipes),
                           [&] (const Recipe& r) { return std::strcmp (r.identifier, row.identifier) == 0; })
            != 1)
            throw std::logic_error (std::string ("two demo voices for ") + row.identifier);
    }
    std::vector<Voice> list;
    for (const auto& species : BirdSpecies::all)
    {
        const auto id = species.identifier();
        const auto* row = std::find_if (std::begin (recipes), std::end (recipes),
                                        [&] (const Recipe& r) { return id == r.identifier; });
        if (row == std::end (recipes))
            throw std::logic_error ("no demo voice for " + id.toStdString());
        list.push_back ({ species.scientific, row->name, row->recipe });
    }
    return list;
}
} // namespace

const std::vector<Voice>& voices()
{
    static const std::vector<Voice> all = voicesInSpeciesOrder();
    return all;
}

std::vector<float> synthesise (const Voice& voice)
{
    // The seed comes from the name (FNV-1a), so a species sounds the same whatever its position.
    std::uint64_t seed = 0xcbf29ce484222325ull;
    for (const char* c = voice.scientific; *c != 0; ++c)
        seed = (seed ^ (unsigned char) *c) * 0x100000001b3ull;
    Phrase phrase (seed);
    voice.recipe (phrase);
    return phrase.render();
}
} // namespace demo
