#pragma once

#include "bank/BankRules.h"

// The limits of a recording and of the bank's entries, as the loader names them: the bank's rules hold
// them, once.
namespace bankLimits = bankrules;
