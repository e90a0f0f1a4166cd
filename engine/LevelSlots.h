#pragma once

#include <cstddef>

/** What each of the processor's level queues carries. The audio thread pushes
    into them as the signal passes each point; the editor's metering tick pulls
    the latest block out. The band helpers take a band index: 0 low, 1 mid,
    2 high. */
namespace LevelQueueSlot
{
enum Slot : size_t
{
    input = 0,   // after the input gain
    output = 1,  // after the output gain
    lowBand = 2, // the band signals, right after the split
    midBand = 3,
    highBand = 4,
    sideChainLow = 5, // the side-chain band signals
    sideChainMid = 6,
    sideChainHigh = 7,
};

constexpr size_t count = 8;

constexpr Slot band (int index) noexcept { return static_cast<Slot> (lowBand + (size_t) index); }
constexpr Slot sideChainBand (int index) noexcept { return static_cast<Slot> (sideChainLow + (size_t) index); }
} // namespace LevelQueueSlot

/** What each of the processor's meter smoothers shows, in dB. The order is
    not the level queues': side-chain bands come first, then the bands, then
    input and output left and right, so all band meters (which fall faster
    than the input and output meters) sit in front. */
namespace MeterSlot
{
enum Slot : size_t
{
    sideChainLow = 0,
    sideChainMid = 1,
    sideChainHigh = 2,
    lowBand = 3,
    midBand = 4,
    highBand = 5,
    inputLeft = 6,
    inputRight = 7,
    outputLeft = 8,
    outputRight = 9,
};

constexpr size_t count = 10;

constexpr Slot band (int index) noexcept { return static_cast<Slot> (lowBand + (size_t) index); }
constexpr Slot sideChainBand (int index) noexcept { return static_cast<Slot> (sideChainLow + (size_t) index); }

/** True for the band and side-chain band meters, false for the input and
    output meters. */
constexpr bool showsABand (size_t slot) noexcept { return slot < inputLeft; }
} // namespace MeterSlot
