#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace BufferCopy
{
/** destination.makeCopyOf (source, true), with the samples copied a channel
    at a time by the vector copy. makeCopyOf converts them one by one in a
    loop of its own (it copies between sample types too), which for the
    audio thread's copies of whole bands costs more than a memcpy. The
    result, the clear flag included, is makeCopyOf's. */
inline void makeCopyOf (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source)
{
    if (source.hasBeenCleared())
    {
        destination.makeCopyOf (source, true);
        return;
    }

    destination.setSize (source.getNumChannels(), source.getNumSamples(), false, false, true);
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (destination.getWritePointer (ch), source.getReadPointer (ch), source.getNumSamples());
}
} // namespace BufferCopy
