/*
 * Paints the header's preset bar from a PresetBarLook. PresetBarParts splits a rounded plate into
 * a previous-arrow cell, a name area and a next-arrow cell, and each part lights when
 * look.hoveredPart names it. A non-empty message takes the place of the name and edited mark, in
 * the alert colour.
 */
#include "ui/VelbriLookAndFeel.h"

namespace
{
// These are compared with look.hoveredPart. Any other value lights no part.
constexpr int previousPart = 1, namePart = 2, nextPart = 3;

void drawArrow (juce::Graphics& g, juce::Rectangle<int> cell, bool pointsLeft, bool hovered)
{
    const auto centre = cell.toFloat().getCentre();
    // The arrow's half size is a fifth of the cell height, capped at 4: a 16 px cell gives 3.2, a
    // 30 px cell gives 4. The base spreads 1.3 times that on each side.
    const auto half = juce::jmin (4.0f, cell.getHeight() * 0.2f);
    const auto tip = pointsLeft ? -half : half;

    juce::Path arrow;
    arrow.addTriangle (centre.x + tip, centre.y, centre.x - tip, centre.y - half * 1.3f, centre.x - tip,
                       centre.y + half * 1.3f);
    g.setColour (hovered ? Palette::accentBright : Palette::accentGlow.withAlpha (0.85f));
    g.fillPath (arrow);
}
} // namespace

void VelbriLookAndFeel::drawPresetBar (juce::Graphics& g, juce::Rectangle<int> bounds, const PresetBarLook& look) const
{
    const auto parts = PresetBarParts::of (bounds);
    // Inset half a pixel so the 1 px outline falls on whole pixels.
    const auto plate = bounds.toFloat().reduced (0.5f);

    g.setColour (Palette::controlBackground);
    g.fillRoundedRectangle (plate, 3.0f);

    if (look.hoveredPart == namePart)
    {
        g.setColour (Palette::accent.withAlpha (0.12f));
        g.fillRect (parts.name);
    }

    g.setColour (look.hoveredPart == namePart ? Palette::accentBright : Palette::textMuted);
    g.drawRoundedRectangle (plate, 3.0f, 1.0f);

    g.setColour (Palette::textMuted.withAlpha (0.5f));
    g.drawVerticalLine (parts.previous.getRight(), plate.getY() + 3.0f, plate.getBottom() - 3.0f);
    g.drawVerticalLine (parts.next.getX() - 1, plate.getY() + 3.0f, plate.getBottom() - 3.0f);

    drawArrow (g, parts.previous, true, look.hoveredPart == previousPart);
    drawArrow (g, parts.next, false, look.hoveredPart == nextPart);

    const auto text = parts.name.reduced (6, 0);
    g.setFont (getPresetBarFont (bounds.getHeight()));

    if (look.message.isNotEmpty())
    {
        g.setColour (Palette::alert);
        // The message is fitted to one line and may be squeezed to 70 % width before it is
        // truncated. The early return leaves the name and mark undrawn.
        g.drawFittedText (look.message, text, juce::Justification::centred, 1, 0.7f);
        return;
    }

    // The edited mark sits in a cell of its own at the right, so the name never moves under it.
    const auto markCell = text.withLeft (text.getRight() - 10);
    g.setColour (Palette::textPrimary);
    g.drawText (look.name, PresetBarParts::of (bounds).nameText(), juce::Justification::centred, true);

    if (look.edited)
    {
        g.setColour (Palette::accentGlow);
        g.drawText ("*", markCell, juce::Justification::centred, false);
    }
}

juce::Font VelbriLookAndFeel::getPresetBarFont (int barHeight) const
{
    // The display face is at most 20 high, otherwise the bar height less 4. A 22 px bar gives 18.
    return getDisplayFont (juce::jmin (20.0f, static_cast<float> (barHeight) - 4.0f));
}
