// lumbra-render layout: where the window places each of its parts at 100 %, from the window's own
// layout code, for pictures that label them (scripts/make-pictures.sh).

#include "tools/render/Commands.h"

#include "editor/EditorLayout.h"
#include "plugin/parameters/ParameterTable.h"

#include <iostream>

namespace
{
// Writes one CSV row of part id, label and rectangle; an empty rectangle means the layout has no
// such part, and no row is written.
void printPart (const juce::String& part, const juce::String& name, juce::Rectangle<int> bounds)
{
    if (! bounds.isEmpty())
        std::cout << part << "," << name << "," << bounds.getX() << "," << bounds.getY() << "," << bounds.getWidth()
                  << "," << bounds.getHeight() << "\n";
}
} // namespace

int runLayout (const RenderArguments& args)
{
    // Without --width or --height the default window size is used, which matches the 100 % the
    // rows describe.
    const juce::Rectangle<int> bounds { args.width.value_or (defaultFaceWidth), args.height.value_or (defaultFaceHeight) };
    const auto layout = computeEditorLayout (bounds);

    std::cout << "part,name,x,y,width,height\n";
    // Each parameter gives up to two rows: its control, then its caption, the caption's id being
    // the parameter id plus "Caption".
    for (const auto& spec : parameterTable())
    {
        printPart (spec.id, spec.name, layout.controlBounds (spec.id));
        printPart (spec.id + "Caption", spec.name + " caption", layout.captionBounds (spec.id));
    }

    printPart ("inputMeter", "Input meter", layout.input.meter);
    printPart ("outputMeter", "Output meter", layout.output.meter);
    printPart ("gainReductionMeter", "Gain reduction", layout.gainReductionMeter);
    printPart ("keyLamp", "Key lamp", layout.keyLamp);
    printPart ("vuArc", "VU meter", layout.vuArc);
    printPart ("presetBar", "Preset bar", layout.presetBar);
    printPart ("headerActions", "A/B and undo", layout.headerActions);
    printPart ("tapButton", "TAP", layout.tempo.tapButton);
    printPart ("bpmLabel", "BPM", layout.tempo.bpmLabel);
    printPart ("syncButton", "SYNC", layout.tempo.syncButton);
    // The footer comes from a separate helper in fractional coordinates and is rounded to whole
    // pixels like the other rows.
    printPart ("footer", "Footer: name and version (About) and web address", footerArea (bounds).toNearestInt());
    std::cout << std::flush;
    return 0;
}
