#include "EditorFixture.h"
#include "support/TestPng.h"

namespace
{
/** Renders the component as it would appear and writes it as a PNG; a
    person looks at these, the test only checks they were made. */
juce::Image writeSnapshot (juce::Component& c, const juce::String& name)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (TestPng::write (image, name));
    return image;
}
} // namespace

class EditorSnapshot : public EditorFixture
{
};

TEST_F (EditorSnapshot, FullAndMinimumSize)
{
    // Some variety: one band soloed and synced, one automatic, "OS" on.
    setParam (ParamKey::soloMid, 1.0f);
    setParam (ParamKey::syncReleaseMid, 1.0f);
    setParam (ParamKey::autoMakeupHigh, 1.0f);
    setParam (ParamKey::oversamplingMaster, 1.0f);
    setParam (ParamKey::thresholdLow, 0.6f);

    auto& e = openEditor();

    for (const auto& [w, h] : { std::pair { 1000, 700 }, std::pair { 750, 525 } })
    {
        e.setSize (w, h);
        const auto image = writeSnapshot (e, "editor-" + juce::String (w) + "x" + juce::String (h));
        EXPECT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getHeight(), h);

        // The header is black and the background shows beside the middle panel.
        EXPECT_EQ (image.getPixelAt (w / 2, 2).getARGB(), 0xff000000u);
        EXPECT_EQ (image.getPixelAt (e.midBand.getX() - 1, e.midBand.getBottom() - 5).getARGB(), 0xff0b0b0cu);
    }
}
