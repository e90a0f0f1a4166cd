#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

/** Pictures the tests draw, written to the build's test output folder so a
    person can look at them; the tests only check that they were written. */
namespace TestPng
{
/** Writes the image as `name`.png below the output folder (`name` may
        hold sub-folders), replacing an older file. A zoom above 1 enlarges the
        image without smoothing, so that single pixels show. Returns a failure
        that names the file when it could not be written. */
inline ::testing::AssertionResult write (const juce::Image& image, const juce::String& name, int zoom = 1)
{
    const auto file = juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return ::testing::AssertionFailure() << "cannot open " << file.getFullPathName();

    const auto picture = zoom > 1 ? image.rescaled (image.getWidth() * zoom, image.getHeight() * zoom, juce::Graphics::lowResamplingQuality)
                                  : image;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (picture, out))
        return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();

    return ::testing::AssertionSuccess();
}
} // namespace TestPng
