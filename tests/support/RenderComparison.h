#pragma once

#include "RenderFixtureFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

/** How a render differs from its recording: whether every bit is the same
    (over the whole render, through the recording's chunk hashes), and if not,
    where the first differing chunk is and, over the samples the recording
    keeps, by how much and where the render departs first and most. Bits are
    compared, not values: -0 against +0, or one NaN against another, differ. */
struct RenderComparison
{
    bool shapesMatch = true;
    int numChunks = 0;
    int numDifferingChunks = 0;
    int firstDifferingChunk = -1;
    /** Differing chunks none of whose kept samples differ: nothing bounds how
        far off they are, so no tolerance can pass them. */
    int numUnboundedChunks = 0;

    int numKeptDiffering = 0;
    double maxAbsDifference = 0.0;
    int firstChannel = -1, firstFrame = -1;
    int worstChannel = -1, worstFrame = -1;

    bool bitIdentical() const { return shapesMatch && numDifferingChunks == 0; }

    /** Bit-identical, or (for a tolerance above 0) every difference is seen
        among the kept samples and none of those is off by more than it. */
    bool within (double tolerance) const
    {
        return bitIdentical()
               || (tolerance > 0.0 && shapesMatch && numUnboundedChunks == 0 && maxAbsDifference <= tolerance);
    }

    static RenderComparison of (const RenderFixtureFile& recorded, const juce::AudioBuffer<float>& render)
    {
        RenderComparison r;

        if (recorded.numChannels != render.getNumChannels() || recorded.numFrames != render.getNumSamples())
        {
            r.shapesMatch = false;
            return r;
        }

        const auto hashes = RenderFixtureFile::hashChunks (render);
        r.numChunks = (int) hashes.size();
        std::vector<bool> chunkDiffers (hashes.size()), chunkSeen (hashes.size());

        for (size_t c = 0; c < hashes.size(); ++c)
        {
            chunkDiffers[c] = hashes[c] != recorded.chunkHashes[c];
            if (chunkDiffers[c] && r.numDifferingChunks++ == 0)
                r.firstDifferingChunk = (int) c;
        }

        for (int ch = 0; ch < render.getNumChannels(); ++ch)
        {
            for (int i = 0, k = 0; i < render.getNumSamples(); ++i)
            {
                if (! RenderFixtureFile::isKept (i))
                    continue;

                const auto expected = recorded.keptSamples.getSample (ch, k++);
                const auto actual = render.getSample (ch, i);
                if (bitsOf (expected) == bitsOf (actual))
                    continue;

                ++r.numKeptDiffering;
                chunkSeen[(size_t) (i / RenderFixtureFile::chunkFrames)] = true;

                // The earliest frame over all channels (the lower channel on a tie).
                if (r.firstFrame < 0 || i < r.firstFrame)
                {
                    r.firstChannel = ch;
                    r.firstFrame = i;
                }

                // A NaN on either side is as far off as anything can be.
                const auto d = std::abs ((double) expected - (double) actual);
                const auto distance = std::isnan (d) ? HUGE_VAL : d;
                if (r.worstFrame < 0 || distance > r.maxAbsDifference)
                {
                    r.maxAbsDifference = distance;
                    r.worstChannel = ch;
                    r.worstFrame = i;
                }
            }
        }

        for (size_t c = 0; c < hashes.size(); ++c)
            if (chunkDiffers[c] && ! chunkSeen[c])
                ++r.numUnboundedChunks;

        return r;
    }

    static std::uint32_t bitsOf (float x)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }
};

inline std::ostream& operator<< (std::ostream& os, const RenderComparison& r)
{
    if (! r.shapesMatch)
        return os << "the render and the recording differ in channels or length";

    if (r.bitIdentical())
        return os << "bit-identical";

    const auto chunk = RenderFixtureFile::chunkFrames;
    os << r.numDifferingChunks << " of " << r.numChunks << " chunks of " << chunk << " frames differ, the first at frames "
       << r.firstDifferingChunk * chunk << "-" << (r.firstDifferingChunk + 1) * chunk - 1 << "; ";

    if (r.numKeptDiffering == 0)
        return os << "none of the kept samples (a fifth of them) differs";

    os << "over the kept fifth of the samples, " << r.numKeptDiffering << " differ, the max abs difference is "
       << r.maxAbsDifference << " (channel " << r.worstChannel << ", frame " << r.worstFrame
       << "), the first differing one is channel " << r.firstChannel << ", frame " << r.firstFrame;

    if (r.numUnboundedChunks > 0)
        os << "; in " << r.numUnboundedChunks << " differing chunks no kept sample differs, so their difference is unknown";

    return os;
}
