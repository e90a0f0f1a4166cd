#pragma once

#include "support/TestPng.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Shared tools for the look-and-feel drawing tests: an opaque canvas to draw
    on, colour comparisons that print 0xAARRGGBB, a way to pin drawn texts by
    comparing against the text drawn on its own, and a place to save the
    images for looking at them.
*/
namespace LafTest
{
inline const juce::Colour canvasColour { 0xff000000 };

inline juce::Image makeCanvas (int w, int h, juce::Colour background = canvasColour)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    return image;
}

inline juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw, juce::Colour background = canvasColour)
{
    auto image = makeCanvas (w, h, background);
    juce::Graphics g (image);
    draw (g);
    return image;
}

inline juce::String hex (juce::Colour c)
{
    return "0x" + juce::String::toHexString ((int) c.getARGB()).paddedLeft ('0', 8);
}

/** Every channel within `tolerance` of the expected one. */
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    auto close = [tolerance] (int a, int b)
    { return std::abs (a - b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << hex (actual) << " is not within " << tolerance << " of " << hex (expected);
}

inline ::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    auto result = near (image.getPixelAt (x, y), expected, tolerance);
    if (! result)
        result << " at (" << x << ", " << y << ")";
    return result;
}

inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> region, const std::function<bool (juce::Colour)>& test)
{
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;
    return false;
}

/** The brightest red, green or blue value in a region of an opaque image. */
inline int brightest (const juce::Image& image, juce::Rectangle<int> region)
{
    int best = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            auto c = image.getPixelAt (x, y);
            best = juce::jmax (best, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
        }
    return best;
}

/** Writes the image to the test output folder so a person can look at it;
    small drawings are enlarged without smoothing so single pixels show. */
inline void save (const juce::Image& image, const juce::String& name, int zoom = 1)
{
    EXPECT_TRUE (TestPng::write (image, "lookandfeel/" + name, zoom));
}
} // namespace LafTest
