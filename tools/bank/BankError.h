#pragma once

#include <stdexcept>
#include <string>

namespace banktool
{
// A fault in the tool's input or output, worded for the user as one line.
struct BankError : std::runtime_error
{
    explicit BankError (const std::string& message) : std::runtime_error (message) {}
};
} // namespace banktool
