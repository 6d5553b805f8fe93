// The window's keyboard: the Tab order, in the order the signal flows, and undo and redo.

#include "editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"

#include <algorithm>
#include <vector>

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
