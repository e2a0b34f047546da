#pragma once

namespace birdsEngine
{
// Whether this processor runs AVX2: the one place the engine asks the processor what it can do.
// Kernels with an AVX2 form pick it by this where they are built (never on the audio thread) and keep
// an SSE2 form beside it.
bool hasAvx2() noexcept;
} // namespace birdsEngine
