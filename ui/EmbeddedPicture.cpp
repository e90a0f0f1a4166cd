/*
 * Looks the name up in the generated binary data, when that header is available, and parses the
 * bytes into a drawable.
 */
#include "EmbeddedPicture.h"

#if __has_include(<BinaryData.h>)
#include <BinaryData.h>
#define WENDREL_HAS_BINARY_DATA 1
#else
#define WENDREL_HAS_BINARY_DATA 0
#endif

std::unique_ptr<juce::Drawable> createEmbeddedPicture (const char* resourceName)
{
#if WENDREL_HAS_BINARY_DATA
    int size = 0;

    if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        if (auto drawable = juce::Drawable::createFromImageData (data, (size_t) size))
            return drawable;
#else
    juce::ignoreUnused (resourceName);
#endif

    // Reached on every failure path, including builds without any binary data.
    return std::make_unique<juce::DrawableComposite>();
}
