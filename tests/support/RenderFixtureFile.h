#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

/** A recorded render, small enough to keep in the repository.

    The exact bits of every sample are kept as hashes, one per chunk of 64
    frames, so that bit-identity is checked over the whole render and a
    difference is placed within 64 frames. A fifth of the samples are kept as
    they are, so that a render which is not bit-identical can still be told
    how far off it is: one frame of every five, its place in the five turning
    from one group of five to the next. Five is odd, so over a render every
    position within a block of any power-of-two length (its first and last
    samples too) is kept somewhere.

    The file: "WRFX", then little-endian int32 version, channels, frames and
    chunk frames, int64 hash of the programme the render was made from, int64
    hash per chunk, then the kept samples as float32, channel after channel. */
class RenderFixtureFile
{
public:
    static constexpr int chunkFrames = 64;

    int numChannels = 0;
    int numFrames = 0;
    std::uint64_t programmeHash = 0;
    std::vector<std::uint64_t> chunkHashes;
    /** The kept samples of each channel, in order of their frames. */
    juce::AudioBuffer<float> keptSamples;

    /** Whether a frame's samples are among the kept ones. */
    static bool isKept (int frame) { return frame % 5 == (frame / 5) % 5; }

    static int numKept (int numFrames)
    {
        int n = 0;
        for (int i = 0; i < numFrames; ++i)
            n += isKept (i) ? 1 : 0;
        return n;
    }

    static RenderFixtureFile of (const juce::AudioBuffer<float>& render, std::uint64_t programmeHash)
    {
        RenderFixtureFile f;
        f.numChannels = render.getNumChannels();
        f.numFrames = render.getNumSamples();
        f.programmeHash = programmeHash;
        f.chunkHashes = hashChunks (render);
        f.keptSamples.setSize (f.numChannels, numKept (f.numFrames));

        for (int ch = 0; ch < f.numChannels; ++ch)
            for (int i = 0, k = 0; i < f.numFrames; ++i)
                if (isKept (i))
                    f.keptSamples.setSample (ch, k++, render.getSample (ch, i));

        return f;
    }

    /** FNV-1a over the bits of each chunk's samples, channel after channel. */
    static std::vector<std::uint64_t> hashChunks (const juce::AudioBuffer<float>& render)
    {
        std::vector<std::uint64_t> hashes;

        for (int start = 0; start < render.getNumSamples(); start += chunkFrames)
        {
            const auto n = juce::jmin (chunkFrames, render.getNumSamples() - start);
            auto h = fnvOffset;
            for (int ch = 0; ch < render.getNumChannels(); ++ch)
                h = hashBits (render.getReadPointer (ch, start), n, h);
            hashes.push_back (h);
        }

        return hashes;
    }

    static std::uint64_t hashBits (const float* x, int n, std::uint64_t h = fnvOffset)
    {
        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, x + i, sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
                h = (h ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
        }
        return h;
    }

    static std::uint64_t hashBuffer (const juce::AudioBuffer<float>& b)
    {
        auto h = fnvOffset;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            h = hashBits (b.getReadPointer (ch), b.getNumSamples(), h);
        return h;
    }

    bool write (const juce::File& file) const
    {
        juce::MemoryOutputStream out;
        out.write ("WRFX", 4);
        for (auto v : { version, numChannels, numFrames, chunkFrames })
            out.writeInt (v);
        out.writeInt64 ((juce::int64) programmeHash);
        for (auto h : chunkHashes)
            out.writeInt64 ((juce::int64) h);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int k = 0; k < keptSamples.getNumSamples(); ++k)
                out.writeFloat (keptSamples.getSample (ch, k));

        return file.getParentDirectory().createDirectory() && file.replaceWithData (out.getData(), out.getDataSize());
    }

    static std::optional<RenderFixtureFile> read (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data))
            return std::nullopt;

        juce::MemoryInputStream in (data, false);

        char magic[4] = {};
        if (in.read (magic, 4) != 4 || std::memcmp (magic, "WRFX", 4) != 0 || in.readInt() != version)
            return std::nullopt;

        RenderFixtureFile f;
        f.numChannels = in.readInt();
        f.numFrames = in.readInt();
        // A header that does not fit the file's size is not believed.
        if (in.readInt() != chunkFrames || f.numChannels <= 0 || f.numChannels > 64 || f.numFrames <= 0 || f.numFrames > (1 << 24)
            || data.getSize() != expectedSize (f.numChannels, f.numFrames))
            return std::nullopt;

        f.programmeHash = (std::uint64_t) in.readInt64();
        f.chunkHashes.resize ((size_t) ((f.numFrames + chunkFrames - 1) / chunkFrames));
        for (auto& h : f.chunkHashes)
            h = (std::uint64_t) in.readInt64();

        f.keptSamples.setSize (f.numChannels, numKept (f.numFrames));
        for (int ch = 0; ch < f.numChannels; ++ch)
            for (int k = 0; k < f.keptSamples.getNumSamples(); ++k)
                f.keptSamples.setSample (ch, k, in.readFloat());

        return f;
    }

private:
    static size_t expectedSize (int channels, int frames)
    {
        const auto chunks = (size_t) ((frames + chunkFrames - 1) / chunkFrames);
        return 4 + 4 * 4 + 8 + 8 * chunks + 4 * (size_t) channels * (size_t) numKept (frames);
    }

    static constexpr int version = 1;
    static constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ull;
};
