#include "editor/EditorLayout.h"

#include "plugin/parameters/ParamIDs.h"

#include <vector>

namespace
{
constexpr int sideColumnWidth = 108;
constexpr int columnGap = 8;
constexpr int captionHeight = 20;
constexpr int ledSize = 18;
constexpr int knobSize = 46;
constexpr int meterWidth = 16;
constexpr int moduleCount = 6;

// A fader's travel: its value box (18 high) below, and the cap's half-height (12, the framework's
// thumb radius) kept clear at both ends.
constexpr int faderValueBoxHeight = 18;
constexpr int faderThumbIndent = 12;
constexpr int gainReductionWidth = 4;
constexpr int gainReductionGap = 1;

// The controls added beside a knob or an LED: a gap from it (clear of the LED's ring), and the
// most they take.
constexpr int knobSwitchGap = 3;
constexpr int knobSwitchWidth = 34;
constexpr int knobSwitchHeight = 30;
constexpr int ledChoiceGap = 6;
constexpr int ledChoiceWidth = 44;

// A side column pinned to the right edge keeps its full width even when the window is too narrow
// for it, so it overlaps its left neighbour instead of collapsing.
juce::Rectangle<int> takeRightColumn (juce::Rectangle<int>& body)
{
    const juce::Rectangle<int> column (body.getRight() - sideColumnWidth, body.getY(), sideColumnWidth,
                                       body.getHeight());
    body.removeFromRight (sideColumnWidth + columnGap);
    return column;
}

StripBounds layoutStrip (juce::Rectangle<int> column)
{
    auto area = column.reduced (8, 8);
    StripBounds strip;
    strip.caption = area.removeFromBottom (captionHeight);
    strip.meter = area.removeFromLeft (meterWidth);
    strip.fader = area;
    return strip;
}

TempoBounds layoutTempo (juce::Rectangle<int> column)
{
    auto area = column.reduced (8, 8);
    TempoBounds tempo;
    tempo.tapButton = area.removeFromTop (24);
    tempo.bpmLabel = area.removeFromTop (16);
    tempo.syncButton = area.removeFromTop (18);
    tempo.blendLabel = area.removeFromBottom (captionHeight);
    tempo.blendSlider = area;
    return tempo;
}

constexpr int presetBarWidth = 300, presetBarHeight = 26, presetBarGapToWordmark = 16, wordmarkBoxWidth = 200;

// The wordmark's box, right of the square logo and an 8-pixel gap: centred in the rest of the
// title area, or moved left where the title is too narrow to leave the preset bar its width.
juce::Rectangle<int> layoutWordmark (juce::Rectangle<int> title)
{
    auto afterLogo = title;
    afterLogo.removeFromLeft (title.getHeight() + 8);
    const auto centred = afterLogo.withSizeKeepingCentre (juce::jmin (wordmarkBoxWidth, afterLogo.getWidth()),
                                                          juce::jmax (0, title.getHeight() - 14));
    const auto leftmostForTheBar = title.getRight() - presetBarWidth - presetBarGapToWordmark - centred.getWidth();
    return centred.withX (juce::jmax (afterLogo.getX(), juce::jmin (centred.getX(), leftmostForTheBar)));
}

// Right-aligned in the title area, starting no closer than 16 pixels to the wordmark's box.
juce::Rectangle<int> layoutPresetBar (juce::Rectangle<int> title, juce::Rectangle<int> wordmark)
{
    auto free = title.withLeft (juce::jmin (title.getRight(), wordmark.getRight() + presetBarGapToWordmark));
    const auto bar = free.removeFromRight (presetBarWidth);
    return bar.withSizeKeepingCentre (bar.getWidth(), juce::jmin (presetBarHeight, bar.getHeight()));
}

// Four 22-pixel cells (A, B, undo, redo) with their gaps, ending 6 pixels left of the bar.
juce::Rectangle<int> headerActionsBeside (juce::Rectangle<int> presetBar)
{
    constexpr int cell = 22, width = 4 * cell + 2 + 8 + 2, gap = 6;
    if (presetBar.isEmpty())
        return {};

    return { presetBar.getX() - gap - width, presetBar.getCentreY() - cell / 2, width, cell };
}

// A module too narrow for its knob and the SYNC switch beside it, or for its LED and the choice
// beside it, moves the knob or the LED left just far enough (centred while there is room).
juce::Rectangle<int> makeRoomRightOf (juce::Rectangle<int> centred, int roomNeeded, juce::Rectangle<int> module)
{
    const auto leftmost = juce::jmin (centred.getX(), module.getX());
    return centred.withX (juce::jmax (leftmost, juce::jmin (centred.getX(), module.getRight() - roomNeeded - centred.getWidth())));
}

void layoutHeader (EditorLayout& layout)
{
    auto hdr = layout.headerArea.reduced (10, 8);
    layout.bypassButton = hdr.removeFromRight (110);
    layout.vuArc = hdr.removeFromRight (96).reduced (2, 2);
    hdr.removeFromRight (10);
    layout.titleArea = hdr;
    layout.wordmark = layoutWordmark (layout.titleArea);
    layout.presetBar = layoutPresetBar (layout.titleArea, layout.wordmark);
    layout.headerActions = headerActionsBeside (layout.presetBar);
}

void layoutModules (EditorLayout& layout)
{
    auto area = layout.modulesArea.reduced (8, 8);
    const auto columnWidth = area.getWidth() / moduleCount;

    layout.low = layoutModule (area.removeFromLeft (columnWidth));
    layout.high = layoutModule (area.removeFromLeft (columnWidth));
    layout.dynamics = layoutModule (area.removeFromLeft (columnWidth));
    layout.spaceAArea = area.removeFromLeft (columnWidth);
    layout.spaceA = layoutSpaceModule (layout.spaceAArea);
    layout.spaceBArea = area.removeFromLeft (columnWidth);
    layout.spaceB = layoutSpaceModule (layout.spaceBArea);
    layout.echo = layoutSpaceModule (area); // absorbs the remainder of the division
    layout.gainReductionMeter = gainReductionMeterBeside (layout.dynamics.fader);

    for (auto* module : { &layout.spaceA, &layout.spaceB })
        module->knob = makeRoomRightOf (module->knob, knobSwitchGap + knobSwitchWidth, module->caption);
    layout.dynamics.ledButton = makeRoomRightOf (layout.dynamics.ledButton, ledChoiceGap + ledChoiceWidth, layout.dynamics.caption);

    layout.spaceAPreDelaySync = switchBesideKnob (layout.spaceA);
    layout.spaceBPreDelaySync = switchBesideKnob (layout.spaceB);
    layout.oversample = choiceBesideLed (layout.dynamics);
}
// Each group starts under its module's left edge: the low cut under Low, the key under Dynamics.
void layoutLowerRow (EditorLayout& layout)
{
    constexpr int smallCaptionHeight = 14, choiceHeight = 20, lampWidth = 52;
    const auto row = layout.lowerRowArea.reduced (0, 4);
    const auto centreY = row.getY() + (row.getHeight() - smallCaptionHeight) / 2;
    const auto choiceAt = [&] (int x, int width) { return juce::Rectangle<int> (x, centreY - choiceHeight / 2, width, choiceHeight); };

    auto x = layout.low.caption.getX() + 4;
    layout.lowCutSwitch = { x, centreY - ledSize / 2, ledSize, ledSize };
    x += ledSize + ledChoiceGap;
    layout.lowCutKnob = { x, row.getY(), knobSize, knobSize };
    layout.lowCutCaption = { x - 12, row.getBottom() - smallCaptionHeight, knobSize + 24, smallCaptionHeight };
    x += knobSize + ledChoiceGap;
    layout.lowCutSlope = choiceAt (x, ledChoiceWidth);

    x = layout.dynamics.caption.getX() + 4;
    layout.keySource = choiceAt (x, ledChoiceWidth);
    layout.keySourceCaption = layout.keySource.withY (row.getBottom() - smallCaptionHeight).withHeight (smallCaptionHeight);
    x += ledChoiceWidth + ledChoiceGap;
    layout.keyLamp = choiceAt (x, lampWidth);
    x += lampWidth + ledChoiceGap;
    layout.keyFilter = choiceAt (x, ledChoiceWidth);
    layout.keyFilterCaption = layout.keyFilter.withY (row.getBottom() - smallCaptionHeight).withHeight (smallCaptionHeight)
                                  .expanded (10, 0);

    // Squeezed by the host below its smallest, the row keeps only what fits inside it.
    for (auto* placed : { &layout.lowCutSwitch, &layout.lowCutKnob, &layout.lowCutCaption, &layout.lowCutSlope,
                          &layout.keySource, &layout.keyLamp, &layout.keyFilter, &layout.keySourceCaption,
                          &layout.keyFilterCaption })
        if (! layout.lowerRowArea.contains (*placed))
            *placed = {};
}
} // namespace

ModuleBounds layoutModule (juce::Rectangle<int> area)
{
    area = area.reduced (4, 4);
    ModuleBounds module;
    module.caption = area.removeFromBottom (captionHeight);
    module.ledButton = area.removeFromTop (22).withSizeKeepingCentre (ledSize, ledSize);
    module.selector = area.removeFromTop (48);
    module.fader = area;
    return module;
}

ModuleBounds layoutSpaceModule (juce::Rectangle<int> area)
{
    area = area.reduced (4, 4);
    ModuleBounds module;
    module.caption = area.removeFromBottom (captionHeight);
    module.ledButton = area.removeFromTop (22).withSizeKeepingCentre (ledSize, ledSize);
    module.knob = area.removeFromTop (52).withSizeKeepingCentre (knobSize, knobSize);
    module.knobCaption = area.removeFromTop (14);
    module.selector = area.removeFromTop (48);
    module.fader = area;
    return module;
}

EditorLayout computeEditorLayout (juce::Rectangle<int> localBounds)
{
    EditorLayout layout;
    auto body = localBounds.reduced (22, 18);

    layout.headerArea = body.removeFromTop (54);
    body.removeFromTop (10);
    body.removeFromBottom (8);
    layoutHeader (layout);

    layout.lowerRowArea = body.removeFromBottom (lowerRowHeight);
    body.removeFromBottom (lowerRowGap);

    layout.inputArea = body.removeFromLeft (sideColumnWidth);
    body.removeFromLeft (columnGap);
    layout.outputArea = takeRightColumn (body);
    layout.tempoArea = takeRightColumn (body);
    layout.modulesArea = body;

    layout.input = layoutStrip (layout.inputArea);
    layoutModules (layout);
    layoutLowerRow (layout);
    layout.tempo = layoutTempo (layout.tempoArea);
    layout.output = layoutStrip (layout.outputArea);
    return layout;
}

// The caption spans the module's full inner width: its right edge is the module's.
juce::Rectangle<int> switchBesideKnob (const ModuleBounds& module)
{
    const auto left = module.knob.getRight() + knobSwitchGap;
    const auto width = juce::jlimit (0, knobSwitchWidth, module.caption.getRight() - left);
    return { left, module.knob.getCentreY() - knobSwitchHeight / 2, width, knobSwitchHeight };
}

juce::Rectangle<int> choiceBesideLed (const ModuleBounds& module)
{
    const auto left = module.ledButton.getRight() + ledChoiceGap;
    const auto width = juce::jlimit (0, ledChoiceWidth, module.caption.getRight() - left);
    return { left, module.ledButton.getY(), width, module.ledButton.getHeight() };
}

juce::Rectangle<int> gainReductionMeterBeside (juce::Rectangle<int> fader)
{
    const auto travel = juce::jmax (0, fader.getHeight() - faderValueBoxHeight - 2 * faderThumbIndent);
    return { fader.getX() - gainReductionGap - gainReductionWidth, fader.getY() + faderThumbIndent, gainReductionWidth,
             travel };
}

juce::Rectangle<float> footerArea (juce::Rectangle<int> localBounds)
{
    return localBounds.removeFromBottom (22).reduced (16, 3).toFloat();
}

namespace
{
struct Place
{
    juce::String parameterId;
    juce::Rectangle<int> control, caption;
};

// Each parameter's control, by identifier: a new parameter's control gets its place here.
std::vector<Place> placesOf (const EditorLayout& layout)
{
    return {
        { ParamIDs::inputTrim, layout.input.fader, layout.input.caption },
        { ParamIDs::lowEnabled, layout.low.ledButton, {} },
        { ParamIDs::lowMode, layout.low.selector, {} },
        { ParamIDs::lowGain, layout.low.fader, layout.low.caption },
        { ParamIDs::highEnabled, layout.high.ledButton, {} },
        { ParamIDs::highMode, layout.high.selector, {} },
        { ParamIDs::highGain, layout.high.fader, layout.high.caption },
        { ParamIDs::compEnabled, layout.dynamics.ledButton, {} },
        { ParamIDs::compOversample, layout.oversample, {} },
        { ParamIDs::compMode, layout.dynamics.selector, {} },
        { ParamIDs::compAmount, layout.dynamics.fader, layout.dynamics.caption },
        { ParamIDs::spaceAEnabled, layout.spaceA.ledButton, {} },
        { ParamIDs::spaceAPreDelay, layout.spaceA.knob, layout.spaceA.knobCaption },
        { ParamIDs::spaceAPreDelaySync, layout.spaceAPreDelaySync, {} },
        { ParamIDs::spaceAType, layout.spaceA.selector, {} },
        { ParamIDs::spaceAMix, layout.spaceA.fader, layout.spaceA.caption },
        { ParamIDs::spaceBEnabled, layout.spaceB.ledButton, {} },
        { ParamIDs::spaceBPreDelay, layout.spaceB.knob, layout.spaceB.knobCaption },
        { ParamIDs::spaceBPreDelaySync, layout.spaceBPreDelaySync, {} },
        { ParamIDs::spaceBType, layout.spaceB.selector, {} },
        { ParamIDs::spaceBMix, layout.spaceB.fader, layout.spaceB.caption },
        { ParamIDs::echoEnabled, layout.echo.ledButton, {} },
        { ParamIDs::echoFeedback, layout.echo.knob, layout.echo.knobCaption },
        { ParamIDs::echoDivision, layout.echo.selector, {} },
        { ParamIDs::echoMix, layout.echo.fader, layout.echo.caption },
        { ParamIDs::blend, layout.tempo.blendSlider, layout.tempo.blendLabel },
        { ParamIDs::outputTrim, layout.output.fader, layout.output.caption },
        { ParamIDs::bypass, layout.bypassButton, {} },
        { ParamIDs::lowCutEnabled, layout.lowCutSwitch, {} },
        { ParamIDs::lowCutFreq, layout.lowCutKnob, layout.lowCutCaption },
        { ParamIDs::lowCutSlope, layout.lowCutSlope, {} },
        { ParamIDs::keySource, layout.keySource, {} },
        { ParamIDs::keyFilter, layout.keyFilter, {} },
    };
}

Place placeOf (const EditorLayout& layout, const juce::String& parameterId)
{
    for (const auto& place : placesOf (layout))
        if (place.parameterId == parameterId)
            return place;

    return { parameterId, {}, {} };
}
} // namespace

juce::Rectangle<int> EditorLayout::controlBounds (const juce::String& parameterId) const
{
    return placeOf (*this, parameterId).control;
}

juce::Rectangle<int> EditorLayout::captionBounds (const juce::String& parameterId) const
{
    return placeOf (*this, parameterId).caption;
}
