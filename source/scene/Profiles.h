#pragma once

#include <array>
#include <cstdint>

struct BirdSpecies;

namespace birds3d
{

// Body plans: the shape family of a species. Values 5, 9 and 18 are used by no species; they
// draw as the default songbird.
enum BodyPlan : int
{
    Pipit = 0,
    Thrush = 1,
    Finch = 2,
    Sparrow = 3,
    Warbler = 4,
    Flycatcher = 6,
    Wren = 7,
    Kinglet = 8,
    Nuthatch = 10,
    Blackbird = 11,
    Corvid = 12,
    Jay = 13,
    Swallow = 14,
    Woodpecker = 15,
    Kingfisher = 16,
    Hummingbird = 17,
    Sandpiper = 19,
    Turkey = 20,
    Rhea = 21,
    Penguin = 22,
    Flamingo = 23,
    Toucan = 24,
    Ibis = 25,
    Plover = 26,
    Raptor = 27,
    Anhinga = 28,
    Goose = 29,
    Nightjar = 30,
    Crane = 31,
    Owl = 32,
    Petrel = 33,
    Macaw = 34,
    Cockatoo = 35,
    Peafowl = 36,
    Cuckoo = 37,
    Swan = 38,
};

// What a species has beyond its plan's shape: bit flags of Profile::traits.
enum Trait : unsigned
{
    NeckRuff = 1u << 0,   // a shaggy ruff on a raised neck, and a face darkened towards black
    EarTufts = 1u << 1,   // an owl's feathered ear tufts
    SweptCrest = 1u << 2, // a crest swept back from the crown
    WhiteHead = 1u << 3,
    DaggerBill = 1u << 4, // a slim, dark, straight bill
    LargeHead = 1u << 5,  // a head larger than its plan gives
    DeepCap = 1u << 6,    // the cap comes down to the eyes
    SecondBreastBand = 1u << 7,
    PaleWingPatch = 1u << 8, // white outer flight feathers
    SpottedWings = 1u << 9,
    PaleBack = 1u << 10, // a white stripe down the back
    Streaked = 1u << 11, // dark streaks on breast and flanks
    DarkBill = 1u << 12,
    Wattle = 1u << 13,     // a bare red wattle at the throat
    DisplayFan = 1u << 14, // the tail raised in a fan
    FacialDisc = 1u << 15, // an owl's flat face with forward eyes, sitting upright
};

// One species: its body plan, five shape numbers, two plumage colours (0x00RRGGBB) and its traits.
// Rows are keyed by scientific name, whose identifier is the species' bank identifier.
struct Profile
{
    const char* scientific;
    const char* english;
    int plan;
    float body;
    float tailLength;
    float billLength;
    float wingLength;
    float beatRate;
    std::uint32_t upper;
    std::uint32_t under;
    unsigned traits = 0;

    // Markings, each 0x00RRGGBB, 0 where the species has none.
    std::uint32_t head = 0;        // the whole head, where it differs from the plan's
    std::uint32_t cap = 0;         // the crown
    std::uint32_t crownStripe = 0; // a stripe along the middle of the crown
    std::uint32_t throat = 0;      // a bib or gorget under the bill
    std::uint32_t nape = 0;        // a patch at the back of the head
    std::uint32_t eyeStripe = 0;   // a stripe back from the eye
    std::uint32_t wing = 0;        // the wings, where they differ from the upper colour
    std::uint32_t eye = 0;         // the iris, where it is coloured
    int setting = -1;              // the landscape (Habitat) it lives in, -1 for its plan's
};

// One row per known species (BirdSpecies::all), found by name: the order carries no meaning.
constexpr std::size_t profileCount = 65;
extern const std::array<Profile, profileCount> profiles;

// The animation pose of one repaint; all zero for a silent bird.
struct Pose
{
    float flap = 0.0f;
    float phase = 0.0f;
    float bob = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float stride = 0.0f;
    float activity = 0.0f; // how far the bird has taken off: wings spread, legs tucked, 0 perched
    float voice = 0.0f;    // the voices' activity, which opens the bill; 0 for a silent bird
};

// Shared colours of every bird.
constexpr std::uint32_t nearBlack = 0x203038;
constexpr std::uint32_t cream = 0xf5e9c7;
constexpr std::uint32_t darkSlate = 0x263446;
constexpr std::uint32_t browYellow = 0xbacc59;

// Mixes colour c towards d by weight w, channel by channel, truncating.
std::uint32_t mixColour (std::uint32_t c, std::uint32_t d, float w);

// Plan groups shared by the generators.
bool isRoundPlan (int plan);
bool isUprightPlan (int plan);
bool isWaderPlan (int plan);
bool isBigHeadPlan (int plan);
bool hasFacePatch (int plan);

// True when the profile has this trait.
bool has (const Profile& profile, Trait trait);

// The row keyed to this species; null when the table has none.
const Profile* profileOf (const BirdSpecies& species);

// The profile of the species with this scientific name or, when a bank gives none, of the species whose
// English name is the bank's own name for the recording, matched exactly; null for a species the
// instrument does not know.
const Profile* findProfile (const char* scientific, const char* bankName);

} // namespace birds3d
