#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/** A text file of recorded render hashes, one line per render:

        <width>x<height> <tick> <16 hex digits>

    Lines starting with '#' are comments. Each size's lines are replaced as a
    whole when it is recorded again, so a script that shortens leaves no stale
    entries behind, and the sizes can be recorded one at a time. */
class RenderHashFile
{
public:
    using Hashes = std::map<int, std::uint64_t>; // by tick

    explicit RenderHashFile (juce::File fileToUse)
        : file (std::move (fileToUse))
    {
    }

    /** The recorded hashes of one size; empty when the file or the size is missing. */
    Hashes read (const juce::String& size) const
    {
        Hashes hashes;

        for (const auto& entry : readAll())
            if (entry.first.first == size)
                hashes[entry.first.second] = entry.second;

        return hashes;
    }

    /** Replaces every line of one size with the given hashes, keeping the
        other sizes' lines. Processes that record side by side (ctest -j) take
        turns through a lock shared between processes. */
    bool write (const juce::String& size, const Hashes& hashes, const juce::String& header) const
    {
        const juce::InterProcessLock::ScopedLockType lock (fileLock());

        auto all = readAll();

        for (auto it = all.begin(); it != all.end();)
            it = it->first.first == size ? all.erase (it) : std::next (it);

        for (const auto& [tick, hash] : hashes)
            all[{ size, tick }] = hash;

        juce::String text = header;
        for (const auto& [key, hash] : all)
            text << key.first << " " << juce::String (key.second).paddedLeft ('0', 4) << " "
                 << juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16) << "\n";

        file.getParentDirectory().createDirectory();
        return file.replaceWithText (text, false, false, "\n");
    }

    const juce::File file;

private:
    using Key = std::pair<juce::String, int>; // size, tick

    static juce::InterProcessLock& fileLock()
    {
        static juce::InterProcessLock lock ("wendrel-render-hash-file");
        return lock;
    }

    std::map<Key, std::uint64_t> readAll() const
    {
        std::map<Key, std::uint64_t> all;
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());

        for (const auto& line : lines)
        {
            const auto trimmed = line.trim();
            if (trimmed.isEmpty() || trimmed.startsWithChar ('#'))
                continue;

            const auto fields = juce::StringArray::fromTokens (trimmed, " ", {});
            if (fields.size() == 3)
                all[{ fields[0], fields[1].getIntValue() }] = (std::uint64_t) fields[2].getHexValue64();
        }

        return all;
    }
};
