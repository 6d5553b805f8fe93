/*
 * Draws the faders and knobs. A linear slider is a 6 px groove, a value bar lit from its anchor to
 * the thumb, a zero line when the range spans zero, and a moulded cap. A rotary slider is a tick
 * scale, a value arc, a shaded body and a pointer. The cap and the knob body cast drop shadows
 * through drawShadowAtPixelScale. When the context has more physical than logical pixels, that
 * routine blurs at logical size and widens the result by nearest pixel.
 */
#include "ui/VelbriLookAndFeel.h"

#include <cmath>
#include <utility>

namespace
{
juce::Point<float> pointAtAngle (float cx, float cy, float distance, float angle)
{
    // Angle 0 points straight up and angles grow clockwise on screen. At π/2 the point lies
    // distance to the right of the centre.
    return { cx + distance * std::sin (angle), cy - distance * std::cos (angle) };
}
} // namespace

void VelbriLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                          juce::Slider& slider)
{
    const auto groove = juce::Rectangle<float> ((float) x + (float) (width - 6) / 2.0f, (float) y, 6.0f,
                                                (float) height);
    g.setColour (Palette::trackBackground);
    g.fillRect (groove);
    g.setColour (Palette::textMuted.withAlpha (0.5f));
    g.drawRect (groove, 1.0f);

    // These are the ends of the travel in pixels, whichever way the slider runs. They are used
    // only to place the zero line.
    const auto top = juce::jmin (minSliderPos, maxSliderPos);
    const auto bottom = juce::jmax (minSliderPos, maxSliderPos);
    drawFaderValueBar (g, groove, sliderPos, slider);

    if (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
    {
        // Interpolates from the bottom by zero's proportion, so a skewed range moves the line with
        // the skew. For a linear range of -24 to 24 with top 10 and bottom 210, the line lands at
        // y 110.
        const auto zeroY = bottom + (float) slider.valueToProportionOfLength (0.0) * (top - bottom);
        g.setColour (Palette::textMuted.withAlpha (0.8f));
        g.drawLine ((float) x, zeroY, (float) (x + width), zeroY, 1.0f);
    }

    // The cap is drawn last, over the bar and the zero line, and brightens while hovered or
    // dragged.
    drawFaderCap (g, (float) x, (float) width, sliderPos, slider.isMouseOverOrDragging (false));
}

// The lit part of the groove: from the zero line when the range spans zero (a gain cut lights
// downwards), otherwise from the bottom of the travel, to the thumb. Accent at the anchor, glowing
// towards the end of the travel it points at.
void VelbriLookAndFeel::drawFaderValueBar (juce::Graphics& g, juce::Rectangle<float> groove, float thumbPos,
                                           juce::Slider& slider) const
{
    // An empty or inverted range has nothing to light.
    if (slider.getMaximum() <= slider.getMinimum())
        return;

    const auto spansZero = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto anchor = slider.getPositionOfValue (spansZero ? 0.0 : slider.getMinimum());
    // The thumb is clamped to the groove. A thumb sitting on the anchor gives a zero-height bar,
    // which the check below skips.
    const auto thumb = juce::jlimit (groove.getY(), groove.getBottom(), thumbPos);
    const auto barTop = juce::jmin (anchor, thumb);
    const auto barBottom = juce::jmax (anchor, thumb);

    if (barBottom - barTop <= 0.0f)
        return;

    // The gradient runs from the anchor towards the groove end on the thumb's side, so a thumb
    // above the anchor glows towards the top.
    const auto glowEnd = thumb < anchor ? groove.getY() : groove.getBottom();
    g.setGradientFill ({ Palette::accent, groove.getX(), anchor, Palette::accentGlow, groove.getX(), glowEnd, false });
    g.fillRect (juce::Rectangle<float> (groove.getX(), barTop, groove.getWidth(), barBottom - barTop));
}

namespace
{
// A drop shadow for a zoomed or scaled window: blurred at the window's units as at 100 %, then
// widened to the physical pixels pixel by pixel (a blur has no edge to lose) and laid down one to
// one. Stretching the small shadow while drawing would resample every pixel on every paint.
void drawShadowAtPixelScale (juce::Graphics& g, juce::DropShadow shadow, const juce::Path& path)
{
    // At a scale of 1 or below, widening buys nothing and the plain shadow is drawn.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale <= 1.0f)
    {
        shadow.drawForPath (g, path);
        return;
    }

    // The area the shadow covers, as DropShadow works it out.
    const auto area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset)
                          .expanded (shadow.radius + 1)
                          .getIntersection (g.getClipBounds().expanded (shadow.radius + 1));
    // An area this small is skipped.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    // A cleared single-channel mask. The origin shift below maps the area's corner to (0, 0).
    juce::Image blurred (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics maskGraphics (blurred);
        maskGraphics.setOrigin (-area.getPosition());
        // The shadow is drawn in white so the mask holds only its alpha. The real colour is
        // restored and applied when the widened mask is drawn.
        const auto colour = std::exchange (shadow.colour, juce::Colours::white);
        shadow.drawForPath (maskGraphics, path);
        shadow.colour = colour;
    }

    // Sized in physical pixels, rounded up: a 30 by 20 area at scale 1.5 becomes 45 by 30.
    juce::Image widened (juce::Image::SingleChannel, juce::roundToInt (std::ceil (area.getWidth() * scale)),
                         juce::roundToInt (std::ceil (area.getHeight() * scale)), false);
    {
        const juce::Image::BitmapData from (blurred, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (widened, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < to.height; ++y)
        {
            // Nearest-neighbour lookup. Each target row and column reads source index (int) (i /
            // scale), clamped to the last one, so at 1.5 target rows 0, 1 and 2 read source rows
            // 0, 0 and 1.
            const auto* source = from.getLinePointer (juce::jmin (from.height - 1, static_cast<int> (static_cast<float> (y) / scale)));
            auto* target = to.getLinePointer (y);
            for (int x = 0; x < to.width; ++x)
                target[x * to.pixelStride] = source[juce::jmin (from.width - 1, static_cast<int> (static_cast<float> (x) / scale)) * from.pixelStride];
        }
    }

    g.setColour (shadow.colour);
    // The true flag fills the mask as alpha with the current colour. The 1/scale transform shrinks
    // it back to logical units at the area's corner, so each mask pixel lands on one physical
    // pixel.
    g.drawImageTransformed (widened, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()), true);
}
} // namespace

void VelbriLookAndFeel::drawFaderCap (juce::Graphics& g, float x, float width, float thumbPos, bool hot)
{
    juce::Path cap;
    // The cap is 11 px tall, centred on the thumb position and as wide as the slider.
    cap.addRoundedRectangle (x, thumbPos - 5.5f, width, 11.0f, 2.0f, 2.0f);

    drawShadowAtPixelScale (g, juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 5, { 0, 2 }), cap);

    // The gradient runs from white at the cap's top to a darker tone at its bottom, or to
    // accentBright while hot, with three stops between.
    juce::ColourGradient moulding (juce::Colours::white, x, thumbPos - 5.5f,
                                   hot ? Palette::accentBright : juce::Colour (0xff5a6280), x, thumbPos + 5.5f,
                                   false);
    moulding.addColour (0.18, juce::Colour (0xffd7dce6));
    moulding.addColour (0.46, juce::Colour (0xff98a3ba));
    moulding.addColour (0.58, juce::Colour (0xffb7c0d4));
    g.setGradientFill (moulding);
    g.fillPath (cap);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (cap, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (Palette::windowBackground.withAlpha (0.6f));
    // A dark line across the middle of the cap marks the exact thumb position.
    g.drawLine (x + 2.0f, thumbPos, x + width - 2.0f, thumbPos, 1.5f);
}

void VelbriLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider&)
{
    const auto bounds = juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height).reduced (3.0f);
    const auto radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    const auto valueAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (Palette::textMuted.withAlpha (0.5f));
    // Draws 21 ticks, both ends included, from 0.86 to 0.98 of the radius.
    for (int i = 0; i <= 20; ++i)
    {
        const auto angle = rotaryStartAngle + ((float) i / 20.0f) * (rotaryEndAngle - rotaryStartAngle);
        g.drawLine ({ pointAtAngle (cx, cy, 0.86f * radius, angle), pointAtAngle (cx, cy, 0.98f * radius, angle) },
                    1.0f);
    }

    juce::Path valueArc;
    valueArc.addCentredArc (cx, cy, 0.78f * radius, 0.78f * radius, 0.0f, rotaryStartAngle, valueAngle, true);
    g.setGradientFill ({ Palette::accent, cx - radius, cy, Palette::accentGlow, cx + radius, cy, false });
    g.strokePath (valueArc,
                  juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The body is inset by 0.34 of the radius. In a square knob that leaves it a radius of 0.66,
    // inside the arc at 0.78.
    const auto body = bounds.reduced (0.34f * radius);
    juce::Path bodyPath;
    bodyPath.addEllipse (body);
    drawShadowAtPixelScale (g, juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 8, { 0, 3 }), bodyPath);

    g.setGradientFill ({ juce::Colour (0xff454b60), body.getTopLeft(), juce::Colour (0xff1a1c26),
                         body.getBottomRight(), false });
    g.fillEllipse (body);

    const auto highlightX = body.getX() + 0.32f * body.getWidth();
    // The true flag makes the highlight radial, centred a third in and a quarter down. It fades
    // out by three quarters of the height.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.35f), highlightX, body.getY() + 0.26f * body.getHeight(),
                         juce::Colours::transparentWhite, highlightX, body.getY() + 0.75f * body.getHeight(), true });
    g.fillEllipse (body);

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (body, 1.0f);

    const auto centre = juce::Point<float> (cx, cy);
    // The pointer reaches 0.6 of the radius. It is drawn twice: a wide faint glow, then a narrower
    // gradient line on top.
    const auto tip = pointAtAngle (cx, cy, 0.6f * radius, valueAngle);
    g.setColour (Palette::accentGlow.withAlpha (0.4f));
    g.drawLine ({ centre, tip }, 4.0f);
    g.setGradientFill ({ Palette::accentGlow, centre, Palette::accentBright, tip, false });
    g.drawLine ({ centre, tip }, 2.0f);
}
