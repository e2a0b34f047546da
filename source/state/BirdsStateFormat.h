#pragma once

// The element and attribute names of the instrument's saved state, for the code that writes or
// mends a state outside the processor's parameter tree: the root, and one PARAM per parameter with
// its identifier and its value in the parameter's own range.
struct BirdsStateFormat
{
    static constexpr const char* root = "ZorvelBirds";
    static constexpr const char* param = "PARAM";
    static constexpr const char* id = "id";
    static constexpr const char* value = "value";
};
