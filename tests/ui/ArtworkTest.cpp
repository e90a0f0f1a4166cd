#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    int size;
};

const Picture pictures[] = {
    { "lowBandBG_svg", BinaryData::lowBandBG_svg, BinaryData::lowBandBG_svgSize },
    { "midBandBG_svg", BinaryData::midBandBG_svg, BinaryData::midBandBG_svgSize },
    { "highBandBG_svg", BinaryData::highBandBG_svg, BinaryData::highBandBG_svgSize },
    { "Meter_glass_png", BinaryData::Meter_glass_png, BinaryData::Meter_glass_pngSize },
    { "zavLogoSVG_svg", BinaryData::zavLogoSVG_svg, BinaryData::zavLogoSVG_svgSize },
    { "Quellix_svg_svg", BinaryData::Quellix_svg_svg, BinaryData::Quellix_svg_svgSize },
};
} // namespace

TEST (ArtworkTest, EveryPictureParsesAsADrawable)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        auto drawable = juce::Drawable::createFromImageData (p.data, (size_t) p.size);
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }
}
