/*
 * Builds the plug-in's look. The constructor writes the caller's accent colours into the shared
 * Palette, turns the two raw font files into typefaces and registers the palette under JUCE colour
 * ids. The overrides then paint buttons, toggles and combo boxes from that palette. Every font
 * getter goes through makeFont with one of the two typefaces, so a file that is refused or fails
 * to load leaves that typeface null, and makeFont is handed the null pointer. The toggle and combo
 * layout helpers are static, so callers can work out the same LED, caption and text rectangles
 * that painting uses.
 */
#include "ui/VelbriLookAndFeel.h"

#include "ui/VelbriFontOptions.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// Heights per kind of control. Labels use the regular typeface; the other three use the display
// typeface.
constexpr float labelFontHeight = 15.0f;
constexpr float textButtonFontHeight = 18.0f;
constexpr float toggleCaptionFontHeight = 18.0f;
constexpr float comboBoxFontHeight = 20.0f;
// Width of the combo box's arrow cell. drawComboBox centres the arrow in it and comboBoxTextArea
// keeps the text out of it, so the two stay aligned only while both read this constant.
constexpr float comboArrowCell = 18.0f;

// JUCE 7.0.5's FreeType loader dereferences a null face when the data is not a font, so anything
// without a TrueType, OpenType or collection signature is refused before it gets there.
bool hasFontSignature (const void* bytes, size_t size)
{
    // Null data or data under twelve bytes is refused. Only the first four bytes are read below.
    if (bytes == nullptr || size < 12)
        return false;

    const auto* b = static_cast<const unsigned char*> (bytes);
    // The first four bytes are assembled big-endian into one word, so the comparison with the tags
    // does not depend on the host's byte order.
    const auto tag = (juce::uint32) ((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
    return tag == 0x00010000 || tag == 0x4f54544f /* OTTO */ || tag == 0x74727565 /* true */
           || tag == 0x74746366 /* ttcf */;
}
} // namespace

VelbriLookAndFeel::FontSources VelbriLookAndFeel::FontSources::embedded()
{
    // Pairs each embedded file with its size, converted to size_t for Data.
    return { { BinaryData::ChakraPetchRegular_ttf, (size_t) BinaryData::ChakraPetchRegular_ttfSize },
             { BinaryData::VT323Regular_ttf, (size_t) BinaryData::VT323Regular_ttfSize } };
}

// Delegates with the embedded files. The two-argument form lets a caller pass any bytes, which
// createTypeface vets.
VelbriLookAndFeel::VelbriLookAndFeel (const AccentColours& accents)
    : VelbriLookAndFeel (accents, FontSources::embedded())
{
}

VelbriLookAndFeel::VelbriLookAndFeel (const AccentColours& accents, const FontSources& fonts)
{
    // The accents go into the shared Palette rather than into this object, so every Palette reader
    // sees them, the static faceplate routines included. A later construction overwrites them.
    Palette::accentGlow = accents.glow;
    Palette::accent = accents.accent;
    Palette::accentBright = accents.accentBright;

    // Either typeface may come back null. The constructor carries on regardless.
    regularTypeface = createTypeface (fonts.regular);
    displayTypeface = createTypeface (fonts.display);

    installColours();
}

// There are two gates. The signature check keeps bytes that are not a font away from the system
// loader, and isLoaded then decides whether the loaded typeface is kept. The caller therefore gets
// either a typeface that passed both checks or null.
juce::Typeface::Ptr VelbriLookAndFeel::createTypeface (const FontSources::Data& data)
{
    if (! hasFontSignature (data.bytes, data.size))
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data.bytes, data.size);
    return VelbriFontOptions::isLoaded (typeface) ? typeface : nullptr;
}

void VelbriLookAndFeel::installColours()
{
    // These ids feed JUCE's stock drawing. The overrides below read Palette directly, so both
    // paths must be kept in step.
    setColour (juce::ResizableWindow::backgroundColourId, Palette::windowBackground);
    setColour (juce::Label::textColourId, Palette::textPrimary);
    setColour (juce::ComboBox::backgroundColourId, Palette::controlBackground);
    setColour (juce::ComboBox::textColourId, Palette::textPrimary);
    setColour (juce::ComboBox::outlineColourId, Palette::textMuted);
    setColour (juce::PopupMenu::backgroundColourId, Palette::controlBackground);
    setColour (juce::PopupMenu::textColourId, Palette::textPrimary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent);
    setColour (juce::Slider::textBoxTextColourId, Palette::textPrimary);
    setColour (juce::Slider::textBoxBackgroundColourId, Palette::controlBackground);
    setColour (juce::Slider::textBoxOutlineColourId, Palette::textMuted);
    setColour (juce::TextButton::textColourOffId, Palette::textPrimary);
    setColour (juce::TextButton::textColourOnId, Palette::windowBackground);
}

juce::Font VelbriLookAndFeel::makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    return VelbriFontOptions().withHeight (height).withTypeface (typeface).toFont();
}

juce::Font VelbriLookAndFeel::getDisplayFont (float height) const
{
    return makeFont (displayTypeface, height);
}

juce::Font VelbriLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return makeFont (displayTypeface, textButtonFontHeight);
}

juce::Font VelbriLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (displayTypeface, comboBoxFontHeight);
}

juce::Font VelbriLookAndFeel::getLabelFont (juce::Label&)
{
    return makeFont (regularTypeface, labelFontHeight);
}

// The backgroundColour argument is ignored. A pressed button shows the accent, a hovered one a
// brightened control background and otherwise the plain control background; each gets a 1 px muted
// outline.
void VelbriLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto bounds = button.getLocalBounds().toFloat();

    if (shouldDrawButtonAsDown)
        g.setColour (Palette::accent);
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (Palette::controlBackground.brighter (0.2f));
    else
        g.setColour (Palette::controlBackground);

    g.fillRect (bounds);
    g.setColour (Palette::textMuted);
    g.drawRect (bounds, 1.0f);
}

// The text-less toggle is the bypass switch: a pulsing red "REC" LED while the audio runs through
// the chain, a dim "BYPASS" once bypassed. A toggle with its own caption (SYNC) is an ordinary
// indicator instead: lit glow when on, dim when off, its own text beside it.
juce::Rectangle<int> VelbriLookAndFeel::toggleLedArea (juce::Rectangle<int> buttonBounds)
{
    // Returns a square whose side is the shorter of width and height, at the left. For example, a
    // 120 by 24 button gives the 24 by 24 square at (0, 0).
    return buttonBounds.withWidth (juce::jmin (buttonBounds.getWidth(), buttonBounds.getHeight()));
}

void VelbriLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    auto bounds = button.getLocalBounds().toFloat();
    const auto on = button.getToggleState();
    // The LED is inset 5 px and is side less 10 wide and height less 10 tall. A 120 by 24 button
    // therefore gets a 14 by 14 circle at (5, 5).
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto ledArea = juce::Rectangle<float> (bounds.getX() + 5.0f, bounds.getY() + 5.0f,
                                                 juce::jmax (side - 10.0f, 0.0f),
                                                 juce::jmax (bounds.getHeight() - 10.0f, 0.0f));
    const auto captionArea = toggleCaptionArea (button.getLocalBounds());
    const auto ownCaption = button.getButtonText();
    juce::Colour ledColour;
    juce::Colour captionColour;
    juce::String caption;

    // An empty caption selects the bypass look. The pulse is computed from the clock on each
    // paint, so it only animates while something keeps repainting the LED.
    if (ownCaption.isEmpty())
    {
        // The alpha swings between 0.1 and 1.0, with a period of 2π/0.003 ms, about 2.1 s.
        const auto pulse = 0.55 + 0.45 * std::sin (0.003 * juce::Time::getMillisecondCounterHiRes());
        ledColour = on ? Palette::textMuted : Palette::alert.withAlpha ((float) pulse);
        captionColour = on ? Palette::textMuted : Palette::textPrimary;
        caption = on ? "BYPASS" : "REC";
    }
    else
    {
        ledColour = on ? Palette::accentGlow : Palette::textMuted.withAlpha (0.35f);
        captionColour = on ? Palette::textPrimary : Palette::textMuted;
        caption = ownCaption;
    }

    g.setColour (ledColour);
    g.fillEllipse (ledArea);
    drawToggleCaption (g, caption, captionColour, captionArea, getToggleCaptionFont());
}

// The caption starts 4 px past the LED square and keeps 4 px free at the right. A 120 by 24 button
// gives x 28 to 116 (width 88); a button narrower than its height plus 8 gets width 0.
juce::Rectangle<float> VelbriLookAndFeel::toggleCaptionArea (juce::Rectangle<int> buttonBounds)
{
    const auto bounds = buttonBounds.toFloat();
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    return { bounds.getX() + side + 4.0f, bounds.getY(), juce::jmax (bounds.getWidth() - side - 8.0f, 0.0f),
             bounds.getHeight() };
}

juce::Font VelbriLookAndFeel::getToggleCaptionFont() const
{
    return makeFont (displayTypeface, toggleCaptionFontHeight);
}

void VelbriLookAndFeel::drawToggleCaption (juce::Graphics& g, const juce::String& caption, juce::Colour colour,
                                           juce::Rectangle<float> area, juce::Font font)
{
    g.setColour (colour);
    g.setFont (font);
    // The text is clipped to the area with an ellipsis rather than shrunk, and is centred
    // vertically.
    g.drawText (caption, area, juce::Justification::centredLeft, true);
}

// The outline brightens while the pointer is over the box itself; false leaves children out. The
// arrow is 8 px wide and 7 px tall, centred in the last comboArrowCell pixels.
void VelbriLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (Palette::controlBackground);
    g.fillRect (bounds);
    g.setColour (box.isMouseOver (false) ? Palette::accentBright : Palette::textMuted);
    g.drawRect (bounds, 1.0f);

    // A box narrower than the cell centres the arrow across the whole box. With width 100, the
    // arrow's centre lands at x 91.
    const auto arrowBox = juce::jmin ((float) width, comboArrowCell);
    const auto cx = (float) width - arrowBox / 2.0f;
    const auto cy = (float) height / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.0f, cy - 3.0f, cx + 4.0f, cy - 3.0f, cx, cy + 4.0f);
    g.setColour (Palette::accentGlow);
    g.fillPath (arrow);
}

juce::Rectangle<int> VelbriLookAndFeel::comboBoxTextArea (juce::Rectangle<int> boxBounds)
{
    // The rectangle lies inside the 1 px outline and left of the arrow cell, less one pixel
    // because the inset already took one from the right. A 100 by 24 box leaves (1, 1, 81, 22).
    auto inside = boxBounds.withZeroOrigin().reduced (1);
    inside.removeFromRight ((int) comboArrowCell - 1);
    return inside;
}

void VelbriLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Only the box's size matters, since comboBoxTextArea zeroes the origin. The label is a child
    // of the box, so the rectangle is in the box's coordinates. The border adds 4 px of padding on
    // the left and 1 px on the right.
    label.setBounds (comboBoxTextArea (box.getBounds()));
    label.setBorderSize ({ 0, 4, 0, 1 });
    label.setFont (getComboBoxFont (box));
}
