#pragma once

#include <atomic>

/** Static soft-knee compression curve with attack/release smoothing in dB.

    Placeholder: the full per-sample computation lands with the signal path. */
class GainComputer
{
public:
    std::atomic<float> gainReduction { 0.0f };
};
