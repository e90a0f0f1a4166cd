#include "AudioBufferFifo.h"
#include "BufferCopy.h"

void AudioBufferFifo::prepare (int numSamples, int numChannels)
{
    const juce::ScopedLock sl (readerLock);

    for (auto& slot : buffers)
    {
        slot.setSize (numChannels, numSamples, false, false, false);
        slot.clear();
    }
}

bool AudioBufferFifo::push (const juce::AudioBuffer<float>& source)
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 < 1)
        return false;

    // The slot takes the block's own shape inside its prepared storage.
    BufferCopy::makeCopyOf (buffers[size1 > 0 ? start1 : start2], source);
    fifo.finishedWrite (1);
    return true;
}

bool AudioBufferFifo::pull (juce::AudioBuffer<float>& destination)
{
    return read ([&destination] (const juce::AudioBuffer<float>& block)
                 { BufferCopy::makeCopyOf (destination, block); });
}
