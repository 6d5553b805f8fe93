/*
 * Paints the static parts once into an image sized in physical pixels, then blits it on each draw
 * until the size or scale changes or the image is invalidated. A rebuild also splits the picture
 * into rows of fully opaque pixels, copied from an alpha-free copy, and the rest, which is blended
 * from the full image.
 */
#include "editor/BackgroundCache.h"

#include <cmath>

namespace
{
int scaled (int length, float scale)
{
    // Rounds up and never returns less than 1: width 301 at scale 1.5 gives ceil(451.5) = 452.
    return juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (length) * scale)));
}

// Each row's longest run of fully opaque pixels (whole rows merge into one rectangle).
juce::RectangleList<int> opaqueRuns (const juce::Image& image)
{
    juce::RectangleList<int> runs;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        int runStart = -1, bestStart = 0, bestLength = 0;
        // x runs one past the width so a run touching the right edge is still closed: a fully
        // opaque 10-pixel row closes at x = 10 with length 10.
        for (int x = 0; x <= image.getWidth(); ++x)
        {
            const auto opaque = x < image.getWidth() && pixels.getPixelColour (x, y).getAlpha() == 255;
            if (opaque && runStart < 0)
                runStart = x;
            if (! opaque && runStart >= 0)
            {
                if (x - runStart > bestLength)
                {
                    bestStart = runStart;
                    bestLength = x - runStart;
                }
                runStart = -1;
            }
        }
        runs.addWithoutMerging ({ bestStart, y, bestLength, 1 });
    }

    runs.consolidate();
    return runs;
}
} // namespace

void BackgroundCache::draw (juce::Graphics& g, juce::Rectangle<int> bounds, const Painter& paintStaticParts)
{
    if (bounds.isEmpty())
        return;

    // The floor keeps the scale positive, so 1 / scale in the transform below stays finite.
    const auto newScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! fits (bounds, newScale))
        rebuild (bounds, newScale, paintStaticParts);

    // One image pixel per physical pixel, at any scale: from here on the units are the image's.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale).translated (bounds.getPosition().toFloat()));

    // The opaque body is a plain copy, only the see-through rest is blended.
    {
        // Its own saved state restores the clip, so the translucent clip below is cut from the
        // full region, not from the opaque one.
        const juce::Graphics::ScopedSaveState opaqueState (g);
        if (g.reduceClipRegion (opaqueArea))
            g.drawImageAt (opaqueImage, 0, 0);
    }

    if (g.reduceClipRegion (translucentArea))
        g.drawImageAt (image, 0, 0);
}

bool BackgroundCache::fits (juce::Rectangle<int> bounds, float newScale) const
{
    // Scales are compared exactly, so any change of scale at all forces a rebuild.
    return image.isValid() && scale == newScale && image.getWidth() == scaled (bounds.getWidth(), newScale)
           && image.getHeight() == scaled (bounds.getHeight(), newScale);
}

void BackgroundCache::rebuild (juce::Rectangle<int> bounds, float newScale, const Painter& paintStaticParts)
{
    scale = newScale;
    image = juce::Image (juce::Image::ARGB, scaled (bounds.getWidth(), scale), scaled (bounds.getHeight(), scale), true);

    {
        juce::Graphics cacheGraphics (image);
        // Translating first puts the bounds' top-left at the image origin, then scaling maps it to
        // physical pixels: at scale 2, a 100-wide bounds fills 200 image pixels.
        cacheGraphics.addTransform (juce::AffineTransform::translation (-bounds.getPosition().toFloat()).scaled (scale));
        paintStaticParts (cacheGraphics);
    }

    // The copy drops alpha; it is drawn only where every pixel had alpha 255, so nothing it shows
    // changes.
    opaqueImage = image.convertedToFormat (juce::Image::RGB);
    opaqueArea = opaqueRuns (image);
    translucentArea = juce::RectangleList<int> (image.getBounds());
    translucentArea.subtract (opaqueArea);
    ++rebuilds;
}
