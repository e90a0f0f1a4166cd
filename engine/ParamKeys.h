#pragma once

/** Names for the integer keys of ParamNames(), one for every entry of its table.

    The values are the table's keys, so a name goes wherever a key does
    (`ParamNames().at (ParamKey::masterBypass)`). The keys are fixed: the
    table is built on them, so a value here never changes. The knee, auto
    attack and auto release triples are table-only entries that no parameter
    uses; they are named all the same, so every key has a name.
*/
namespace ParamKey
{
enum Key : int
{
    lowMidCrossover = 0,
    midHighCrossover = 1,
    thresholdLow = 2,
    thresholdMid = 3,
    thresholdHigh = 4,
    ratioLow = 5,
    ratioMid = 6,
    ratioHigh = 7,
    attackLow = 8,
    attackMid = 9,
    attackHigh = 10,
    releaseLow = 11,
    releaseMid = 12,
    releaseHigh = 13,
    kneeLow = 14,
    kneeMid = 15,
    kneeHigh = 16,
    mixLow = 17,
    mixMid = 18,
    mixHigh = 19,
    outputLow = 20,
    outputMid = 21,
    outputHigh = 22,
    output2Low = 23,
    output2Mid = 24,
    output2High = 25,
    bypassLow = 26,
    bypassMid = 27,
    bypassHigh = 28,
    soloLow = 29,
    soloMid = 30,
    soloHigh = 31,
    autoMakeupLow = 32,
    autoMakeupMid = 33,
    autoMakeupHigh = 34,
    autoAttackLow = 35,
    autoAttackMid = 36,
    autoAttackHigh = 37,
    autoReleaseLow = 38,
    autoReleaseMid = 39,
    autoReleaseHigh = 40,
    sidechainLow = 41,
    sidechainMid = 42,
    sidechainHigh = 43,
    syncReleaseLow = 44,
    syncReleaseMid = 45,
    syncReleaseHigh = 46,
    syncChoicesLow = 47,
    syncChoicesMid = 48,
    syncChoicesHigh = 49,
    oversamplingLow = 50,
    oversamplingMid = 51,
    oversamplingHigh = 52,
    os4xLow = 53,
    os4xMid = 54,
    os4xHigh = 55,
    os8xLow = 56,
    os8xMid = 57,
    os8xHigh = 58,
    shouldOverdriveLow = 59,
    shouldOverdriveMid = 60,
    shouldOverdriveHigh = 61,
    driveLow = 62,
    driveMid = 63,
    driveHigh = 64,
    masterOut = 65,
    masterIn = 66,
    autoMakeupMaster = 67,
    oversamplingMaster = 68,
    os4xMaster = 69,
    os8xMaster = 70,
    masterBypass = 71,
};
} // namespace ParamKey

/** A parameter that every band has: the three keys of its triple are the
    low, mid and high band's, in that order, so each one is named by its low
    band key. bandKey() picks one band's key out of the triple. */
enum class BandParam : int
{
    threshold = ParamKey::thresholdLow,
    ratio = ParamKey::ratioLow,
    attack = ParamKey::attackLow,
    release = ParamKey::releaseLow,
    knee = ParamKey::kneeLow,
    mix = ParamKey::mixLow,
    output = ParamKey::outputLow,
    output2 = ParamKey::output2Low,
    bypass = ParamKey::bypassLow,
    solo = ParamKey::soloLow,
    autoMakeup = ParamKey::autoMakeupLow,
    autoAttack = ParamKey::autoAttackLow,
    autoRelease = ParamKey::autoReleaseLow,
    sidechain = ParamKey::sidechainLow,
    syncRelease = ParamKey::syncReleaseLow,
    syncChoices = ParamKey::syncChoicesLow,
    oversampling = ParamKey::oversamplingLow,
    os4x = ParamKey::os4xLow,
    os8x = ParamKey::os8xLow,
    shouldOverdrive = ParamKey::shouldOverdriveLow,
    drive = ParamKey::driveLow,
};

/** The key of `parameter` for one band: 0 low, 1 mid, 2 high. */
constexpr ParamKey::Key bandKey (BandParam parameter, int band) noexcept
{
    return static_cast<ParamKey::Key> (static_cast<int> (parameter) + band);
}
