#pragma once

#include "BlockPeaks.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Hands copies of audio blocks from the audio thread to the editor's timer.

    Two slots behind a juce::AbstractFifo of capacity 2, which keeps one slot
    free: at most one block is ever pending, and blocks pushed while it waits are
    dropped. One writer (audio thread, push) and one reader (message thread, pull).
    The writer never locks or waits and copies into the slot's existing storage,
    so it does not allocate once the slots are prepared for the largest block.
    With each block it stores the block's peaks (BlockPeaks), taken while the
    copy is still in its cache, for a reader that only meters the block.

    prepare may come from a host thread other than the message thread while the
    reader pulls; the two share a lock that the writer never touches.
*/
class AudioBufferFifo
{
public:
    AudioBufferFifo() = default;

    /** Sizes both slots to numChannels x numSamples and clears them. The read and
        write positions are kept, so a pending block stays pending (now silent). */
    void prepare (int numSamples, int numChannels);

    /** Audio thread. Returns false when a block is still unread and this one was dropped. */
    bool push (const juce::AudioBuffer<float>& source);

    /** Message thread. Copies every ready block in turn into destination; returns
        true when at least one was copied, and leaves destination alone otherwise. */
    bool pull (juce::AudioBuffer<float>& destination);

    /** Message thread. Hands every ready block in turn to use (a callable taking
        const juce::AudioBuffer<float>& and const BlockPeaks&, the block's peaks)
        where it lies, without a copy, and marks it read afterwards; returns true
        when at least one was ready. A reader that only meters the block reads its
        peaks and leaves the samples alone. */
    template <typename Use>
    bool read (Use&& use)
    {
        const juce::ScopedLock sl (readerLock);

        if (fifo.getNumReady() == 0)
            return false;

        for (;;)
        {
            int start1, size1, start2, size2;
            fifo.prepareToRead (1, start1, size1, start2, size2);

            if (size1 + size2 < 1)
                break;

            // The writer cannot reach this slot before finishedRead gives it back.
            const auto slot = size1 > 0 ? start1 : start2;
            use (static_cast<const juce::AudioBuffer<float>&> (buffers[slot]), static_cast<const BlockPeaks&> (peaks[slot]));
            fifo.finishedRead (1);
        }

        return true;
    }

    int getNumReady() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { 2 };
    juce::AudioBuffer<float> buffers[2];
    BlockPeaks peaks[2];
    juce::CriticalSection readerLock;

    JUCE_DECLARE_NON_COPYABLE (AudioBufferFifo)
};
