/*
 * Turns gestures on the watched processor's parameters into undoable steps and replays them. A
 * gesture's begin stores the parameter's value in openGestures, and its end pairs that value with
 * the current one and hands the Change to noteChange. noteChange folds the change into an open
 * Group or pushes it as a step of its own. Steps sit in a deque split by cursor. Undo and redo
 * move the cursor and apply a step with applying set, so the gestures that apply makes are not
 * recorded again.
 */
#include "plugin/history/EditHistory.h"

EditHistory::EditHistory (juce::AudioProcessor& processorToWatch, PresetSession& sessionToUse)
    : processor (processorToWatch), session (sessionToUse)
{
    processor.addListener (this);
}

EditHistory::~EditHistory() { processor.removeListener (this); }

// The value as the gesture finds it: begin comes before the first value of a gesture.
void EditHistory::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (applying || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // An index out of range reads as null. try_emplace keeps the first value if a begin repeats
    // before its end.
    if (auto* parameter = processor.getParameters()[index])
        openGestures.try_emplace (index, parameter->getValue());
}

void EditHistory::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (applying || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const auto open = openGestures.find (index);
    auto* parameter = processor.getParameters()[index];

    // An end with no begin seen, such as one begun while applying, records nothing.
    if (open == openGestures.end() || parameter == nullptr)
        return;

    const Change change { index, open->second, parameter->getValue() };
    openGestures.erase (open);
    noteChange (change);
}

void EditHistory::noteChange (const Change& change)
{
    if (groupDepth > 0)
    {
        // A parameter touched twice in one group keeps its first before and its latest after: 0.2
        // to 0.4, then 0.4 to 0.7, becomes 0.2 to 0.7.
        for (auto& existing : group.changes)
            if (existing.index == change.index)
            {
                existing.after = change.after;
                return;
            }

        group.changes.push_back (change);
        return;
    }

    // A click that leaves the value where it was records nothing.
    if (change.before != change.after)
        push ({ { change }, {}, {}, -1, -1 });
}

EditHistory::Group::Group (EditHistory& historyToUse) : history (historyToUse) { history.openGroup(); }
EditHistory::Group::~Group() { history.closeGroup(); }

void EditHistory::openGroup()
{
    // Only the outermost Group takes the snapshot; nested ones add to the same step.
    if (groupDepth++ == 0)
        group = { {}, session.snapshot(), {}, -1, -1 };
}

void EditHistory::closeGroup()
{
    if (--groupDepth > 0)
        return;

    std::erase_if (group.changes, [] (const Change& c) { return c.before == c.after; });
    group.sessionAfter = session.snapshot();

    // A group whose values all ended where they began is still kept when the session's name
    // changed.
    if (! group.changes.empty() || group.sessionAfter->name != group.sessionBefore->name)
        push (std::move (group));

    group = {};
}

void EditHistory::recordSlotSwitch (int from, int to)
{
    if (! applying)
        push ({ {}, {}, {}, from, to });
}

void EditHistory::dropIfRestored()
{
    if (! restored.exchange (false))
        return;

    steps.clear();
    cursor = 0;
}

// A new edit drops whatever had been undone; the oldest step goes once the history is full.
void EditHistory::push (Step step)
{
    dropIfRestored();
    // With five steps and cursor 3, steps 3 and 4 go, the new step lands at 3 and cursor becomes
    // 4.
    steps.erase (steps.begin() + static_cast<std::ptrdiff_t> (cursor), steps.end());
    steps.push_back (std::move (step));

    if (steps.size() > capacity)
        steps.pop_front();

    cursor = steps.size();
}

bool EditHistory::undo()
{
    if (applying || ! canUndo())
        return false;

    // cursor points past the last done step, so undo applies the step before it, and a redo then
    // applies that same step.
    apply (steps[--cursor], true);
    return true;
}

bool EditHistory::redo()
{
    if (applying || ! canRedo())
        return false;

    apply (steps[cursor++], false);
    return true;
}

void EditHistory::apply (const Step& step, bool backwards)
{
    // Reset on every return, the slot branch's included, so recording resumes once the step is
    // applied.
    const juce::ScopedValueSetter<bool> applyingNow (applying, true);

    if (step.slotBefore >= 0)
    {
        if (switchSlot != nullptr)
            switchSlot (backwards ? step.slotBefore : step.slotAfter);
        return;
    }

    if (backwards)
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
            setParameter (change->index, change->before);
    else
        for (const auto& change : step.changes)
            setParameter (change.index, change.after);

    if (const auto& name = backwards ? step.sessionBefore : step.sessionAfter; name.has_value())
        session.restore (*name);
}

// One gesture per parameter, as a preset load sends them; a value already there sends nothing.
void EditHistory::setParameter (int index, float value)
{
    auto* parameter = processor.getParameters()[index];

    if (parameter == nullptr || parameter->getValue() == value)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}
