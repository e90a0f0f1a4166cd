#pragma once

#include <limits>
#include <vector>

/** Normalised values no parameter can take, and what each must amount to:
    NaN keeps the value the parameter has (kept is NaN then), anything past
    an end of 0..1 stands for that end. */
struct UnusableValue
{
    const char* name;
    float sent;
    float kept;
};

inline std::vector<UnusableValue> unusableNormalisedValues()
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    return {
        { "NaN", notANumber, notANumber },
        { "+inf", inf, 1.0f },
        { "2", 2.0f, 1.0f },
        { "largest float", std::numeric_limits<float>::max(), 1.0f },
        { "-inf", -inf, 0.0f },
        { "-1", -1.0f, 0.0f },
        { "-0.001", -0.001f, 0.0f },
    };
}
