// The window's keyboard: the Tab order, in the order the signal flows, undo and redo, and zoom.

#include "editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "plugin/state/WindowZoom.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// The zoom a Ctrl/Cmd key asks for: + (or =, unshifted on most keyboards) one step larger, - one
// smaller, 0 back to 100 %; nothing for any other key.
std::optional<int> zoomAfterKey (int code, int zoom)
{
    if (code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd)
        return windowzoom::stepAlong (zoom, 1);
    if (code == '-' || code == juce::KeyPress::numberPadSubtract)
        return windowzoom::stepAlong (zoom, -1);
    if (code == '0' || code == juce::KeyPress::numberPad0)
        return windowzoom::smallest;
    return std::nullopt;
}
} // namespace

void VelbrinLumbraEditor::setupKeyboardOrder()
{
    // The editor holds its controls' Tab order; it never takes the focus itself.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (false);

    // The parameters' controls take their places from the parameter table; the window's own
    // controls sit between them: the tempo column before Blend, the header's after Bypass.
    std::vector<std::pair<int, juce::Component*>> order {
        { 260, &tapButton }, { 270, &bpmLabel }, { 280, &syncButton },
        { 1000, &presetBar }, { 1010, &headerActions }, { 1020, &aboutButton },
    };
    for (auto& made : parameterControls)
        order.emplace_back (made.spec.window.keyPosition, made.control.get());

    std::stable_sort (order.begin(), order.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    int position = 1;
    for (auto& placed : order)
        placed.second->setExplicitFocusOrder (position++);

    // Inside the header strip: A, B, undo, redo.
    int inner = 1;
    for (auto* button : std::initializer_list<juce::Component*> { &headerActions.slotAButton, &headerActions.slotBButton,
                                                                  &headerActions.undoButton, &headerActions.redoButton })
        button->setExplicitFocusOrder (inner++);

    for (auto& made : parameterControls)
        if (made.caption != nullptr)
            made.caption->setWantsKeyboardFocus (false);
}

bool VelbrinLumbraEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto letter = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (! mods.isCommandDown() || mods.isAltDown())
        return false;

    if (const auto zoom = zoomAfterKey (key.getKeyCode(), zoomPercent))
    {
        chooseZoom (*zoom);
        return true;
    }

    const auto isRedo = (letter == 'z' && mods.isShiftDown()) || (letter == 'y' && ! mods.isShiftDown());
    const auto isUndo = letter == 'z' && ! mods.isShiftDown();

    if (isUndo)
        processorRef.editHistory.undo();
    else if (isRedo)
        processorRef.editHistory.redo();
    else
        return false;

    headerActions.refresh();
    return true;
}
