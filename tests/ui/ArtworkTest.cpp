/*
 * Checks the embedded pictures: the three band faces, the meter glass and two logos. Each test
 * loads a picture from BinaryData with load(), draws it through LafTest::render (directly or
 * through drawFitted) and inspects pixels, saving some images with LafTest::save for a person to
 * look at. needleTip() models where the gain-reduction needle points, so the ticks on each face
 * are checked against the needle's travel rather than against fixed pixel positions.
 */
#include "LookAndFeelTestSupport.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    int size;
};

// Other code indexes this table by position: entries 0 to 2 are the low, mid and high faces taken
// by bandPictures, and 4 and 5 are the logos of the logo test, so reordering it changes what those
// tests check.
const Picture pictures[] = {
    { "lowBandBG_svg", BinaryData::lowBandBG_svg, BinaryData::lowBandBG_svgSize },
    { "midBandBG_svg", BinaryData::midBandBG_svg, BinaryData::midBandBG_svgSize },
    { "highBandBG_svg", BinaryData::highBandBG_svg, BinaryData::highBandBG_svgSize },
    { "Meter_glass_png", BinaryData::Meter_glass_png, BinaryData::Meter_glass_pngSize },
    { "zavLogoSVG_svg", BinaryData::zavLogoSVG_svg, BinaryData::zavLogoSVG_svgSize },
    { "Quellix_svg_svg", BinaryData::Quellix_svg_svg, BinaryData::Quellix_svg_svgSize },
};

// Returns null when JUCE cannot parse the data; only EveryPictureParsesAsADrawable checks for that
// before using the result.
std::unique_ptr<juce::Drawable> load (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// Renders a w x h image filled with the background and draws the picture scaled to fit inside
// area, centred with its aspect ratio kept, at full opacity.
juce::Image drawFitted (juce::Drawable& drawable, int w, int h, juce::Rectangle<float> area, juce::Colour background)
{
    return LafTest::render (
        w,
        h,
        [&] (juce::Graphics& g)
        { drawable.drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f); },
        background);
}

// Indexed by band in the same order as bandPictures.
const juce::Colour bandColours[] = { juce::Colour (0xff9f545b), juce::Colour (0xff5799ef), juce::Colour (0xff38c25a) };
const Picture* const bandPictures[] = { &pictures[0], &pictures[1], &pictures[2] };

/** Where the gain-reduction needle's tip points for a value in dB, in the
    coordinates of a 188 x 126 meter: the needle component lies at (2, 2) and
    is 184 x 122, the tip sits on an ellipse about its bottom centre with
    horizontal radius 0.9 H and vertical radius 0.8 of that. */
juce::Point<float> needleTip (float db, float backFromTip = 0.0f)
{
    // Angle from upright, growing with dB: -20 dB gives -0.628 (leaning left) and 0 dB gives
    // 0.650, so each dB adds about 0.064 and -10 dB stands almost upright at 0.011.
    const auto angle = (db + 20.0) * 1.2783185 / 20.0 - 0.62831855;
    const auto r = 122.0 * 0.9;
    const auto cx = 92.0, cy = 122.0;
    // At -20 dB sin is -0.588 and cos 0.809, so the tip lies at about (27.5, 50.9), which is
    // (29.5, 52.9) in meter coordinates.
    const juce::Point<double> tip (cx + r * std::sin (angle), cy - 0.8 * (r * std::cos (angle)));
    // The needle turns about a point 50 below the ellipse's centre, so the direction along the
    // needle is taken from this pivot, not from the ellipse centre.
    const juce::Point<double> pivot (cx, cy + 50.0);
    const auto direction = (tip - pivot) / tip.getDistanceFrom (pivot);
    // Steps back along the needle towards the pivot: the tick checks use 1.5 to sample just inside
    // the tip, and the picture uses 200 for the arrow's tail.
    const auto p = tip - direction * (double) backFromTip;
    return { (float) p.x + 2.0f, (float) p.y + 2.0f };
}

// None of the band colours passes this, since each has a channel at or below 0xa0.
bool isLight (juce::Colour c)
{
    return c.getRed() > 0xa0 && c.getGreen() > 0xa0 && c.getBlue() > 0xa0;
}

/** Whether any pixel of the 3 x 3 block around a point is light. */
bool lightNear (const juce::Image& image, juce::Point<float> p)
{
    const auto x = (int) p.x, y = (int) p.y;
    // The cast truncates, which for these positive points picks the pixel holding p; the block
    // starts one pixel up and left, so it is centred there and a tick one pixel off the computed
    // tip still counts.
    return LafTest::anyPixel (image, { x - 1, y - 1, 3, 3 }, isLight);
}
} // namespace

TEST (ArtworkTest, EveryPictureParsesAsADrawable)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        auto drawable = load (p.data, p.size);
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }
}

TEST (ArtworkTest, PicturesHaveTheirSizesAndAspectRatios)
{
    for (auto* p : bandPictures)
    {
        SCOPED_TRACE (p->name);
        const auto bounds = load (p->data, p->size)->getDrawableBounds();
        EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
        EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f);
        EXPECT_NEAR (bounds.getWidth(), 188.0f, 0.01f);
        EXPECT_NEAR (bounds.getHeight(), 125.0f, 0.01f);
    }

    auto glass = juce::ImageFileFormat::loadFrom (BinaryData::Meter_glass_png, (size_t) BinaryData::Meter_glass_pngSize);
    ASSERT_TRUE (glass.isValid());
    EXPECT_EQ (glass.getWidth(), 188);
    EXPECT_EQ (glass.getHeight(), 125);
    EXPECT_TRUE (glass.hasAlphaChannel());

    const auto maker = load (BinaryData::zavLogoSVG_svg, BinaryData::zavLogoSVG_svgSize)->getDrawableBounds();
    // Logos are checked only by aspect ratio, about 3:1 for the maker and 4:1 for the product,
    // which the logo test's 300 x 100 and 400 x 100 areas follow.
    EXPECT_NEAR (maker.getWidth() / maker.getHeight(), 3.0f, 0.3f);

    const auto product = load (BinaryData::Quellix_svg_svg, BinaryData::Quellix_svg_svgSize)->getDrawableBounds();
    EXPECT_NEAR (product.getWidth() / product.getHeight(), 4.0f, 0.6f);
}

TEST (ArtworkTest, GlassIsMostlySeeThroughWithAShadedRim)
{
    auto glass = juce::ImageFileFormat::loadFrom (BinaryData::Meter_glass_png, (size_t) BinaryData::Meter_glass_pngSize);
    ASSERT_TRUE (glass.isValid());

    // A pixel counts as see-through below alpha 0x40; of 188 x 125 = 23500 pixels more than 17625
    // must be so.
    int seeThrough = 0;
    for (int y = 0; y < glass.getHeight(); ++y)
        for (int x = 0; x < glass.getWidth(); ++x)
            if (glass.getPixelAt (x, y).getAlpha() < 0x40)
                ++seeThrough;

    // The needle must stay visible under it: most of the glass is clear.
    EXPECT_GT (seeThrough, glass.getWidth() * glass.getHeight() * 3 / 4);
    EXPECT_LT (glass.getPixelAt (94, 80).getAlpha(), 0x20);
    EXPECT_GT (glass.getPixelAt (3, 62).getAlpha(), 0x40);
    EXPECT_EQ (glass.getPixelAt (0, 0).getAlpha(), 0); // rounded corner
}

TEST (ArtworkTest, LogosAreBlackOnTransparentAndTakeTheEditorsColour)
{
    const std::pair<const Picture*, juce::Rectangle<int>> logos[] = {
        { &pictures[4], { 0, 0, 300, 100 } },
        { &pictures[5], { 0, 0, 400, 100 } },
    };

    for (const auto& [p, size] : logos)
    {
        SCOPED_TRACE (p->name);
        auto logo = load (p->data, p->size);
        const auto area = size.toFloat();
        const auto black = LafTest::render (
            size.getWidth(),
            size.getHeight(),
            [&] (juce::Graphics& g)
            {
                logo->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
            },
            juce::Colours::white);
        LafTest::save (black, juce::String (p->name) + "-black");

        // The editor replaces black by white at alpha 0.8; after that no
        // black is left and every drawn pixel is that white.
        EXPECT_TRUE (logo->replaceColour (juce::Colours::black, juce::Colour (0xccffffff)));
        // On black, white at alpha 0.8 blends to grey 0xcc where a shape covers a pixel fully and
        // darker at anti-aliased edges; two shapes on top of each other would give about 0xf5,
        // which the check against 0xcd (one step of rounding) catches.
        const auto recoloured = LafTest::render (
            size.getWidth(),
            size.getHeight(),
            [&] (juce::Graphics& g)
            {
                logo->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
            },
            juce::Colours::black);
        LafTest::save (recoloured, juce::String (p->name) + "-recoloured");

        // drawn counts fully covered pixels, within one of 0xcc; other counts pixels that are not
        // grey, which any colour left unreplaced would produce.
        int drawn = 0, other = 0;
        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
            {
                const auto c = recoloured.getPixelAt (x, y);
                if (c.getRed() != c.getGreen() || c.getGreen() != c.getBlue())
                    ++other;
                if (std::abs (c.getRed() - 0xcc) <= 1)
                    ++drawn;
                EXPECT_LE (c.getRed(), 0xcd) << "overlapping shapes at " << x << ", " << y;
            }

        EXPECT_EQ (other, 0);
        // At least a twentieth of the area must be fully covered: 1500 pixels at 300 x 100, 2000
        // at 400 x 100.
        EXPECT_GT (drawn, size.getWidth() * size.getHeight() / 20);
    }
}

TEST (ArtworkTest, BandFacesCarryTheirDisplayColour)
{
    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE (band);
        auto face = load (bandPictures[band]->data, bandPictures[band]->size);
        // Drawn at its own 188 x 125 size, so the sampled coordinates are the picture's own; saved
        // three times enlarged.
        const auto image = drawFitted (*face, 188, 125, { 0.0f, 0.0f, 188.0f, 125.0f }, juce::Colours::black);
        LafTest::save (image, juce::String (bandPictures[band]->name), 3);

        // Between scale and caption the face shows its band colour.
        EXPECT_TRUE (LafTest::near (image.getPixelAt (60, 95), bandColours[band], 40))
            << LafTest::hex (image.getPixelAt (60, 95));
        EXPECT_TRUE (LafTest::near (image.getPixelAt (140, 95), bandColours[band], 40))
            << LafTest::hex (image.getPixelAt (140, 95));
    }
}

TEST (ArtworkTest, NeedleTipsLandOnTheScaleMarks)
{
    // The face fitted into a full-size meter as the meter component does it,
    // (3, 3, 182, 120) inside 188 x 126: every whole dB has a light tick just
    // inside the tip, and the face between two ticks is not light.
    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE (band);
        auto face = load (bandPictures[band]->data, bandPictures[band]->size);
        auto image = drawFitted (*face, 188, 126, { 3.0f, 3.0f, 182.0f, 120.0f }, juce::Colours::black);

        for (int db = 0; db >= -20; --db)
        {
            const auto p = needleTip ((float) db, 1.5f);
            EXPECT_TRUE (lightNear (image, p)) << db << " dB at " << p.toString();
        }

        // Half-dB points from -0.5 to -13.5 only; the stretch below -14 dB is not sampled between
        // ticks.
        for (int db = -1; db >= -14; --db)
        {
            const auto p = needleTip ((float) db + 0.5f, 1.5f);
            EXPECT_FALSE (lightNear (image, p)) << db + 0.5f << " dB at " << p.toString();
        }

        if (band == 1)
        {
            // For looking at: the needle at 0, -10 and -20 dB over the face, under the glass.
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xffba5353));
            for (auto db : { 0.0f, -10.0f, -20.0f })
                g.drawArrow ({ needleTip (db, 200.0f), needleTip (db) }, 2.0f, 3.0f, 3.0f);

            auto glass = load (BinaryData::Meter_glass_png, BinaryData::Meter_glass_pngSize);
            // The glass covers the needle component's area, as in the meter, and the result is
            // saved six times enlarged.
            glass->drawWithin (g, { 2.0f, 2.0f, 184.0f, 122.0f }, juce::RectanglePlacement::centred, 1.0f);
            LafTest::save (image, "meter-with-needles", 6);
        }
    }
}
