/*
 * Passes audio blocks through two slots. prepare reshapes and clears them under the reader's lock.
 * push copies a block and its peaks into the one slot the fifo grants, and pull copies every ready
 * block out through read.
 */
#include "AudioBufferFifo.h"
#include "BufferCopy.h"

void AudioBufferFifo::prepare (int numSamples, int numChannels)
{
    const juce::ScopedLock sl (readerLock);

    for (int i = 0; i < 2; ++i)
    {
        buffers[i].setSize (numChannels, numSamples, false, false, false);
        buffers[i].clear();
        peaks[i] = BlockPeaks::of (buffers[i]);
    }
}

bool AudioBufferFifo::push (const juce::AudioBuffer<float>& source)
{
    int start1, size1, start2, size2;
    // With capacity 2 the fifo grants one slot at most, and none while a block waits unread.
    fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 < 1)
        return false;

    // The slot takes the block's own shape inside its prepared storage.
    const auto slot = size1 > 0 ? start1 : start2;
    BufferCopy::makeCopyOf (buffers[slot], source);
    peaks[slot] = BlockPeaks::of (buffers[slot]);
    fifo.finishedWrite (1);
    return true;
}

bool AudioBufferFifo::pull (juce::AudioBuffer<float>& destination)
{
    return read ([&destination] (const juce::AudioBuffer<float>& block, const BlockPeaks&)
                 { BufferCopy::makeCopyOf (destination, block); });
}
