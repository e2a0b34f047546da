#pragma once

// A preset is a saved state that says which kind it is in the root's attribute "preset". Without
// it the state is a host's own and restores whole.
struct BirdsPresetKind
{
    static constexpr const char* attribute = "preset";
    // The sound alone: the thirteen controls. The bird and the language stay as the user has them.
    static constexpr const char* factory = "factory";
    // The sound and the bird, kept by the user. It carries no language: that stays the user's.
    static constexpr const char* user = "user";
};
