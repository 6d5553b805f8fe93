/*
 * Builds and runs the plug-in window around a fixed-size face component that holds every control
 * at its 100 % layout and is scaled by a transform to the chosen zoom. The constructor runs with
 * the message thread held from the first base onward: it installs the look and feel, makes the
 * parameter controls from the table, adds meters and header parts, binds attachments and picks a
 * zoom before releasing the hold. resized rescales the face, computes one EditorLayout in face
 * coordinates, stores the panel rectangles and places each child. paint blits a cached faceplate
 * that paintStaticParts draws from those stored rectangles.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/ZoomPreference.h"
#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"

#include <BinaryData.h>

namespace
{
// Three accent colours handed to the look and feel when the editor constructs it.
const AccentColours editorAccents { juce::Colour (0xffa6f0ff), juce::Colour (0xff3d7bff), juce::Colour (0xff7fa8ff) };

// About 30 timer ticks a second, each bringing meters and readouts up to date.
constexpr int refreshIntervalMs = 33;

// Returns an invalid image when the bytes cannot be decoded; the artwork painter checks isValid
// before drawing.
juce::Image decodeImage (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}
} // namespace

// MessageThreadHold is the first base, so it is constructed before everything else and the whole
// body runs held until letGo at its end.
VelbrinLumbraEditor::VelbrinLumbraEditor (VelbrinLumbraProcessor& processor)
    : MessageThreadHold (HeldFromTheStart {})
    , AudioProcessorEditor (processor)
    , processorRef (processor)
    , lookAndFeel (editorAccents)
{
    // Children with no look and feel of their own find this one through their parents, the face
    // included.
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (face);
    styleTooltips();

    wordmarkImage = decodeImage (BinaryData::wordmark_png, BinaryData::wordmark_pngSize);
    logoImage = decodeImage (BinaryData::dog_png, BinaryData::dog_pngSize);

    // The controls must exist before the showControlsOf calls below, which add them to the face by
    // style.
    makeParameterControls();
    showControlsOf (ControlStyle::fader);
    showControlsOf (ControlStyle::knob);
    showCaptionsOf (ControlStyle::knob);
    showControlsOf (ControlStyle::selector);
    showControlsOf (ControlStyle::stageSwitch);
    showControlsOf (ControlStyle::bypassSwitch);
    face.addAndMakeVisible (tapButton);

    setupTempoPanel();

    face.addAndMakeVisible (inputMeter);
    face.addAndMakeVisible (outputMeter);
    face.addAndMakeVisible (vuArc);
    face.addAndMakeVisible (gainReductionMeter);
    inputMeter.setTitle ("Input level");
    outputMeter.setTitle ("Output level");
    vuArc.setTitle ("Output VU");
    gainReductionMeter.setTitle ("Dynamics gain reduction");
    face.addAndMakeVisible (keyLamp);
    keyLamp.setTitle ("Side-chain key");
    showControlsOf (ControlStyle::syncSwitch);
    showControlsOf (ControlStyle::compactChoice);
    face.addAndMakeVisible (presetBar);
    face.addAndMakeVisible (aboutButton);
    face.addAndMakeVisible (headerActions);
    // Added hidden; it appears only when it has a control to follow.
    face.addChildComponent (focusRing);

    // Needs the parameter controls made above; the Key check that follows also walks that same
    // list.
    createAttachments();
    offerKeyOnlyWithASideChain();
    setupKeyboardOrder();

    // The preset menu's Zoom submenu is filled by this editor; the lambda captures this, and the
    // bar is a member, so it never outlives the editor.
    presetBar.addWindowItems = [this] (juce::PopupMenu& menu) { addZoomItems (menu); };

    // A project's own zoom first, else the one the user chose last.
    projectZoomSeen = processorRef.windowZoom.load();
    // The face gets its default size before the zoom is applied, since the window size is the face
    // times the zoom.
    face.setSize (defaultFaceWidth, defaultFaceHeight);
    // A stored project zoom of 0 means none was saved: 150 opens at 150, 0 falls back to the
    // user's last choice.
    applyZoom (projectZoomSeen != 0 ? projectZoomSeen : zoompreference::load());
    setResizable (true, true);
    startTimer (refreshIntervalMs);
    letGo();
}

// Members are destroyed after this body, so the thread is held again, the timer stopped and the
// look and feel detached before lookAndFeel itself goes.
VelbrinLumbraEditor::~VelbrinLumbraEditor()
{
    hold();
    stopTimer();
    setLookAndFeel (nullptr);
}

// A small dark plate with a thin accent edge, like the panels it floats over. Tooltips take their
// colours from the look and feel itself, not from the tooltip window.
void VelbrinLumbraEditor::styleTooltips()
{
    lookAndFeel.setColour (juce::TooltipWindow::backgroundColourId, Palette::controlBackground);
    lookAndFeel.setColour (juce::TooltipWindow::outlineColourId, Palette::accent.withAlpha (0.7f));
    lookAndFeel.setColour (juce::TooltipWindow::textColourId, Palette::textPrimary);
    tooltipWindow.setOpaque (false); // its corners are rounded: let the faceplate show there
}

void VelbrinLumbraEditor::setupFader (juce::Slider& slider, juce::Label& label, const juce::String& caption)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    // A 56 by 18 value box under the fader, editable since read-only is false.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 18);

    // A caption "gain" shows as "[ GAIN ]".
    label.setText ("[ " + caption.toUpperCase() + " ]", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, Palette::textPrimary);
}

void VelbrinLumbraEditor::setupKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setPopupDisplayEnabled (true, true, &face); // a knob has no value box: show it while turning
}

void VelbrinLumbraEditor::styleSmallCaption (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, Palette::textMuted);
}

void VelbrinLumbraEditor::resized()
{
    // A zoomPercent of 125 becomes a scale of 1.25.
    const auto zoom = static_cast<float> (zoomPercent) / 100.0f;
    // Clearing the transform first makes setBounds take the face's unscaled size; the scale is
    // then put back on top.
    face.setTransform ({});
    face.setBounds (faceBoundsFor (getLocalBounds()));
    face.setTransform (juce::AffineTransform::scale (zoom));

    // The layout works in the face's own unscaled coordinates, so it is the same at every zoom.
    const auto faceBounds = face.getLocalBounds();
    const auto layout = computeEditorLayout (faceBounds);

    // Kept for paintStaticParts, which draws later from the cache and cannot reach the layout.
    headerArea = layout.headerArea;
    inputArea = layout.inputArea;
    modulesArea = layout.modulesArea;
    tempoArea = layout.tempoArea;
    outputArea = layout.outputArea;
    spaceAArea = layout.spaceAArea;
    spaceBArea = layout.spaceBArea;
    titleArea = layout.titleArea;
    wordmarkArea = layout.wordmark;
    lowerRowArea = layout.lowerRowArea;
    keySourceCaptionArea = layout.keySourceCaption;
    keyFilterCaptionArea = layout.keyFilterCaption;

    applyLayout (layout);
    // Over the footer's "name version" text, at its left.
    aboutButton.setBounds (footerArea (faceBounds).toNearestInt().withWidth (220));
    // The focused control may have moved, so the ring is placed on it again.
    focusRing.follow (focusRing.getTarget());
    // The next paint redraws the cached faceplate at the new size.
    backgroundCache.invalidate();
}

void VelbrinLumbraEditor::applyLayout (const EditorLayout& layout)
{
    for (auto& made : parameterControls)
    {
        // Each control and its caption are placed by their parameter id.
        made.control->setBounds (layout.controlBounds (made.spec.id));
        if (made.caption != nullptr)
            made.caption->setBounds (layout.captionBounds (made.spec.id));
    }

    vuArc.setBounds (layout.vuArc);
    gainReductionMeter.setBounds (layout.gainReductionMeter);
    keyLamp.setBounds (layout.keyLamp);
    presetBar.setBounds (layout.presetBar);
    headerActions.setBounds (layout.headerActions);
    inputMeter.setBounds (layout.input.meter);
    outputMeter.setBounds (layout.output.meter);

    tapButton.setBounds (layout.tempo.tapButton);
    bpmLabel.setBounds (layout.tempo.bpmLabel);
    syncButton.setBounds (layout.tempo.syncButton);
}

void VelbrinLumbraEditor::paint (juce::Graphics& g)
{
    // Drawn through the face's zoom, so the cache is made at the physical pixels of the zoomed face.
    g.addTransform (face.getTransform());
    // The lambda runs only when the cache has to be redrawn; otherwise the stored image is drawn
    // as is.
    backgroundCache.draw (g, face.getLocalBounds(), [this] (juce::Graphics& cacheGraphics) { paintStaticParts (cacheGraphics); });
}

void VelbrinLumbraEditor::paintStaticParts (juce::Graphics& g) const
{
    const auto bounds = face.getLocalBounds().toFloat();
    VelbriLookAndFeel::drawFaceplate (g, bounds, 14.0f);
    VelbriLookAndFeel::drawSideRails (g, bounds);
    VelbriLookAndFeel::drawScrews (g, bounds, 12.0f);

    // Each area paired with whether its panel is drawn accented; later entries are drawn over
    // earlier ones where they overlap.
    const std::pair<juce::Rectangle<int>, bool> panels[] = {
        { headerArea, false }, { inputArea, true },  { modulesArea, false }, { spaceAArea, true },
        { spaceBArea, true },  { tempoArea, false }, { outputArea, true }, { lowerRowArea, false },
    };
    for (const auto& [area, accented] : panels)
        VelbriLookAndFeel::drawPanel (g, area.toFloat(), accented, 8.0f);

    // The key's choices are compact and have no caption of their own.
    g.setColour (Palette::textMuted);
    g.setFont (lookAndFeel.getDisplayFont (13.0f));
    g.drawFittedText ("KEY", keySourceCaptionArea, juce::Justification::centred, 1);
    g.drawFittedText ("KEY FILTER", keyFilterCaptionArea, juce::Justification::centred, 1);

    // Artwork and footer come after the panels so they sit on top of them.
    paintHeaderArtwork (g);
    paintFooter (g);
}

// The app has no side-chain input: its Key choice is shown but not offered, and says why.
void VelbrinLumbraEditor::offerKeyOnlyWithASideChain()
{
    // More than one input bus means a side-chain is present, and Key stays enabled.
    if (processorRef.getBusCount (true) > 1)
        return;

    for (auto& made : parameterControls)
    {
        if (made.spec.id != ParamIDs::keySource)
            continue;

        made.control->setEnabled (false);
        // The tip is set only when the control type supports one; otherwise the control is just
        // disabled.
        if (auto* tipped = dynamic_cast<juce::SettableTooltipClient*> (made.control.get()))
            tipped->setTooltip ("Key: the app has no side-chain input, so the compressor listens to the track itself.");
    }
}

void VelbrinLumbraEditor::paintHeaderArtwork (juce::Graphics& g) const
{
    auto r = titleArea;
    g.setOpacity (1.0f); // images take the opacity of the last colour, a faint panel highlight

    if (logoImage.isValid())
    {
        // The logo takes a square as tall as the title area at its left, then 8 px of gap.
        g.drawImage (logoImage, r.removeFromLeft (r.getHeight()).toFloat(), juce::RectanglePlacement::centred);
        r.removeFromLeft (8);
    }

    if (wordmarkImage.isValid())
    {
        // Without the logo the wordmark is centred in the whole title area.
        const auto box = logoImage.isValid() ? wordmarkArea
                                             : r.withSizeKeepingCentre (juce::jmin (200, r.getWidth()), juce::jmax (0, r.getHeight() - 14));
        // Without a logo, a 300 by 40 title area gives a 200 by 26 centred box; jmax stops the
        // height going negative in an area under 14 px tall.
        g.drawImage (wordmarkImage, box.toFloat(), juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
    }
}

void VelbrinLumbraEditor::paintFooter (juce::Graphics& g) const
{
    // The same footer area the about button covers in resized.
    const auto area = footerArea (face.getLocalBounds());
    g.setColour (Palette::textMuted);
    g.setFont (lookAndFeel.getDisplayFont (footerTextHeight));
    // Name and version to the left, website to the right in one rectangle; text too long for it
    // ends in an ellipsis.
    g.drawText (juce::String (JucePlugin_Name) + " " + JucePlugin_VersionString, area,
                juce::Justification::centredLeft, true);
    g.drawText (JucePlugin_ManufacturerWebsite, area, juce::Justification::centredRight, true);
}
