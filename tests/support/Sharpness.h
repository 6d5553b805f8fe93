#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How sharp a picture is: the energy of its highest spatial frequencies, the mean squared step in
// brightness between neighbouring pixels, across and down. A sharp edge puts its whole step into
// one pair of pixels; the same edge stretched from a smaller bitmap spreads it over several, each
// a fraction of the step, so its energy is a fraction of the sharp one's.
namespace sharpness
{
inline double brightness (juce::Colour c)
{
    return 0.299 * c.getRed() + 0.587 * c.getGreen() + 0.114 * c.getBlue();
}

inline double edgeEnergy (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds().withTrimmedRight (1).withTrimmedBottom (1));
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto here = brightness (pixels.getPixelColour (x, y));
            const auto across = brightness (pixels.getPixelColour (x + 1, y)) - here;
            const auto down = brightness (pixels.getPixelColour (x, y + 1)) - here;
            sum += across * across + down * down;
        }

    return area.isEmpty() ? 0.0 : sum / (area.getWidth() * static_cast<double> (area.getHeight()));
}

// The picture made `factor` times larger by interpolation, as a bitmap drawn at a larger scale is.
inline juce::Image stretched (const juce::Image& image, int factor)
{
    juce::Image larger (juce::Image::RGB, image.getWidth() * factor, image.getHeight() * factor, true);
    juce::Graphics g (larger);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (static_cast<float> (factor)));
    return larger;
}

// The picture made `factor` times smaller, each pixel the mean of a square of them.
inline juce::Image reduced (const juce::Image& image, int factor)
{
    juce::Image smaller (juce::Image::RGB, image.getWidth() / factor, image.getHeight() / factor, true);
    for (int y = 0; y < smaller.getHeight(); ++y)
        for (int x = 0; x < smaller.getWidth(); ++x)
        {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                {
                    const auto c = image.getPixelAt (x * factor + dx, y * factor + dy);
                    r += c.getRed();
                    g += c.getGreen();
                    b += c.getBlue();
                }
            const auto n = factor * factor;
            smaller.setPixelAt (x, y, juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n)));
        }
    return smaller;
}
} // namespace sharpness
