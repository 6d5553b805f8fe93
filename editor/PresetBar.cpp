/*
 * Shows the processor's current preset name with an edited mark or a passing message, and lets the
 * user step through presets, open the preset menu or save under a new name. Everything drawn is
 * held in one PresetBarLook value, and every change passes through setLook, which updates the
 * tooltip and repaints only when a shown field differs. refresh polls the processor's preset
 * session for the name and edited state and clears messages once their time is up. The preset list
 * is the factory bank followed by the library's user presets, and menu item IDs map back to them
 * by range in handleMenuItem. Saving goes through an inline text field, the library and then the
 * preset session.
 */
#include "editor/PresetBar.h"

#include "plugin/PluginProcessor.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetLoading.h"
#include "plugin/presets/UserPresetNames.h"
#include "ui/VelbriLookAndFeel.h"

namespace
{
// A message stays four seconds, then the next refresh after that clears it.
constexpr double messageDurationMs = 4000.0;
// Shown when the session has no name.
const juce::String unnamedSound ("Default");

// A high-resolution millisecond counter, used only to compare times.
double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

PresetBar::PresetBar (VelbrinLumbraProcessor& processorToUse, UserPresetLibrary libraryToUse)
    : processor (processorToUse), library (std::move (libraryToUse))
{
    // An empty set of allowed characters lets any character through; only the length is limited.
    nameField.setInputRestrictions (maximumPresetNameLength, {});
    nameField.setJustification (juce::Justification::centred);
    // Typing then replaces the proposed name whole.
    nameField.setSelectAllWhenFocused (true);
    nameField.setColour (juce::TextEditor::backgroundColourId, Palette::controlBackground);
    nameField.setColour (juce::TextEditor::textColourId, Palette::textPrimary);
    nameField.setColour (juce::TextEditor::outlineColourId, Palette::accentBright);
    nameField.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accentBright);
    nameField.setTextToShowWhenEmpty ("preset name", Palette::textMuted);
    nameField.addListener (this);
    // Hidden until beginSaveAs shows it.
    addChildComponent (nameField);
    setTitle ("Preset");
    setWantsKeyboardFocus (true);
    refresh();
    // Called explicitly because refresh updates the tip only when the look changed, and the first
    // look may match the default.
    updateTooltip();
}

void PresetBar::refresh()
{
    // A copy, so setLook can compare old and new.
    auto next = look;
    const auto name = processor.presetSession.getName();
    next.name = name.isNotEmpty() ? name : unnamedSound;
    next.edited = processor.presetSession.isEdited (processor.parameters);

    // Only a message whose time has passed is cleared; a fresh one survives refresh.
    if (next.message.isNotEmpty() && nowMs() > messageUntilMs)
        next.message.clear();

    setLook (next);
}

void PresetBar::setLook (const PresetBarLook& newLook)
{
    // hoveredPart counts as a change so the hover highlight repaints.
    const auto changed = newLook.name != look.name || newLook.edited != look.edited || newLook.message != look.message
                         || newLook.hoveredPart != look.hoveredPart;
    look = newLook;

    if (changed)
    {
        updateTooltip();
        repaint();
    }
}

bool PresetBar::showsWholeName() const
{
    // Under another look and feel there is no bar font to measure with, so the name counts as
    // whole.
    const auto* velbri = dynamic_cast<const VelbriLookAndFeel*> (&getLookAndFeel());
    return velbri == nullptr
           || velbri->getPresetBarFont (getHeight()).getStringWidthFloat (look.name)
                  <= static_cast<float> (PresetBarParts::of (getLocalBounds()).nameText().getWidth());
}

// A name too long for the bar ends in "..." there; its tip gives it whole.
void PresetBar::updateTooltip()
{
    const juce::String menuHint ("Click for the preset menu");
    // A name "Long name" that does not fit gives the tip "Long name\nClick for the preset menu".
    setTooltip (showsWholeName() ? menuHint : look.name + "\n" + menuHint);
}

void PresetBar::showMessage (const juce::String& text)
{
    auto next = look;
    next.message = text;
    // Each new message restarts its four seconds.
    messageUntilMs = nowMs() + messageDurationMs;
    setLook (next);
}

PresetBar::Part PresetBar::partAt (juce::Point<int> position) const
{
    const auto parts = PresetBarParts::of (getLocalBounds());

    // Checked previous, next, then name; the first hit wins where parts overlap.
    if (parts.previous.contains (position))
        return Part::previous;
    if (parts.next.contains (position))
        return Part::next;
    if (parts.name.contains (position))
        return Part::name;
    return Part::none;
}

juce::StringArray PresetBar::presetNames() const
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets())
        names.add (preset.setting.name);
    // Listed under the same form the menu and session use, so indexOf in step can find them.
    for (const auto& name : library.names())
        names.add (listedUserPresetName (name));
    return names;
}

bool PresetBar::isUserPreset (const juce::String& name) const
{
    // Matched against the saved names ignoring case; an empty name or a factory name is never a
    // user preset.
    return name.isNotEmpty() && findFactoryPreset (name) == nullptr && library.names().contains (savedUserPresetName (name), true);
}

// From the current preset to its neighbour, wrapping at both ends; from an unnamed sound, next is
// the first preset and previous the last.
void PresetBar::step (int delta)
{
    const auto names = presetNames();

    if (names.isEmpty())
        return;

    // Matched ignoring case; -1 when the session's name is not in the list.
    const auto current = names.indexOf (processor.presetSession.getName(), true);
    const auto from = current >= 0 ? current : (delta > 0 ? -1 : 0);
    // With 5 names at index 0, delta -1 gives ((0 - 1) % 5 + 5) % 5 = 4, the last; an unnamed
    // sound with delta 1 starts from -1 and lands on 0.
    loadByName (names[((from + delta) % names.size() + names.size()) % names.size()]);
}

void PresetBar::loadByName (const juce::String& name)
{
    // Factory presets are looked up first, so a name matching one loads the factory preset.
    if (const auto* factory = findFactoryPreset (name))
    {
        loadPreset (processor, factory->setting);
    }
    else
    {
        // A user preset hidden behind a factory name keeps the name it is listed under.
        juce::String error;
        auto setting = library.load (savedUserPresetName (name), processor.parameters, error);
        if (! setting.has_value())
        {
            // Only the text after the error's last ": " is shown.
            showMessage ("Cannot load: " + error.fromLastOccurrenceOf (": ", false, false));
            return;
        }

        if (isFactoryPresetName (setting->name))
            setting->name = listedUserPresetName (setting->name);
        loadPreset (processor, *setting);
    }

    // Shows the new name at once rather than at the next timer tick.
    refresh();
}

juce::PopupMenu PresetBar::buildMenu() const
{
    juce::PopupMenu menu;
    const auto current = processor.presetSession.getName();
    // Starts empty: a header is added each time the category differs from the previous preset's,
    // so a first preset with an empty category gets none.
    juce::String category;
    int item = firstFactoryItem;

    for (const auto& preset : factoryPresets())
    {
        if (preset.category != category)
            menu.addSectionHeader (category = preset.category);
        // Ticked when it is the session's current preset.
        menu.addItem (item++, preset.setting.name, true, preset.setting.name == current);
    }

    const auto userNames = library.names();
    menu.addSectionHeader ("User");

    if (userNames.isEmpty())
        menu.addItem (firstUserItem - 1, "(none saved yet)", false);

    for (int i = 0; i < userNames.size(); ++i)
    {
        const auto listed = listedUserPresetName (userNames[i]);
        menu.addItem (firstUserItem + i, listed, true, listed == current);
    }

    menu.addSeparator();
    // With slot 0 active the item reads "Copy A to B".
    menu.addItem (copySlotItem, processor.abCompare.activeSlot() == 0 ? "Copy A to B" : "Copy B to A");
    menu.addItem (saveAsItem, "Save As...");
    // Enabled only while the current preset is a user preset.
    menu.addItem (deleteItem, "Delete", isUserPreset (current));

    // The Zoom submenu appears only when the window supplied its items.
    if (addWindowItems)
    {
        juce::PopupMenu windowItems;
        addWindowItems (windowItems);
        menu.addSeparator();
        menu.addSubMenu ("Zoom", windowItems);
    }
    return menu;
}

void PresetBar::handleMenuItem (int itemId)
{
    const auto factoryCount = static_cast<int> (factoryPresets().size());

    // With 20 factory presets, IDs 1 to 20 load them by position.
    if (itemId >= firstFactoryItem && itemId < firstFactoryItem + factoryCount)
        loadByName (factoryPresets()[static_cast<size_t> (itemId - firstFactoryItem)].setting.name);
    else if (itemId >= firstUserItem && itemId < saveAsItem)
        loadByName (listedUserPresetName (library.names()[itemId - firstUserItem]));
    else if (itemId == saveAsItem)
        beginSaveAs();
    else if (itemId == copySlotItem)
    {
        processor.abCompare.copyToOther (processor);
        showMessage (processor.abCompare.activeSlot() == 0 ? "Copied A to B" : "Copied B to A");
    }
    else if (itemId == deleteItem)
    {
        juce::String error;
        // Removes the saved preset under the session's current name; the message reports the
        // result.
        if (! library.remove (savedUserPresetName (processor.presetSession.getName()), error))
            showMessage ("Cannot delete the preset");
        else
            showMessage ("Deleted");
    }
}

void PresetBar::beginSaveAs()
{
    const auto current = savedUserPresetName (processor.presetSession.getName());
    // Proposes the current name, or "My Preset" without one, made free against the existing names.
    nameField.setText (freeUserPresetName (current.isNotEmpty() ? current : "My Preset", library.names()),
                       juce::dontSendNotification);
    nameField.setVisible (true);
    // The field has the focus, so losing it later closes the field.
    nameField.grabKeyboardFocus();
    nameField.selectAll();
}

void PresetBar::commitSaveAs (const juce::String& name)
{
    // The field closes before any check, so a refused name also closes it.
    closeNameField();

    if (isFactoryPresetName (name))
    {
        // Factory names are refused, with a free alternative offered in the message.
        showMessage ("A factory preset has that name: try \"" + freeUserPresetName (name, library.names()) + "\"");
        return;
    }

    const auto setting = currentSetting (processor, name);
    juce::String error;

    if (! library.save (setting, error))
    {
        showMessage ("Cannot save: " + error);
        return;
    }

    // The saved setting is recorded as the one loaded, so the bar now shows its name.
    processor.presetSession.markLoaded (setting);
    refresh();
}

void PresetBar::closeNameField()
{
    nameField.setVisible (false);
}

// Return commits the typed name; Escape and losing focus close the field without saving.
void PresetBar::textEditorReturnKeyPressed (juce::TextEditor& editor) { commitSaveAs (editor.getText()); }
void PresetBar::textEditorEscapeKeyPressed (juce::TextEditor&) { closeNameField(); }
void PresetBar::textEditorFocusLost (juce::TextEditor&) { closeNameField(); }

void PresetBar::paint (juce::Graphics& g)
{
    // Drawn only under VelbriLookAndFeel.
    if (auto* velbri = dynamic_cast<VelbriLookAndFeel*> (&getLookAndFeel()))
        velbri->drawPresetBar (g, getLocalBounds(), look);
}

void PresetBar::resized()
{
    // Whether the name fits depends on the width, so the tip is recomputed here.
    updateTooltip();
    // The field lies over the name part, 1 px inside it.
    nameField.setBounds (PresetBarParts::of (getLocalBounds()).name.reduced (1));
}

void PresetBar::mouseUp (const juce::MouseEvent& event)
{
    // A release outside the bar, after dragging away, does nothing.
    if (! getLocalBounds().contains (event.getPosition()))
        return;

    switch (partAt (event.getPosition()))
    {
        case Part::previous: step (-1); break;
        case Part::next: step (1); break;
        case Part::name: showMenu(); break;
        case Part::none: break;
    }
}

void PresetBar::mouseMove (const juce::MouseEvent& event)
{
    auto next = look;
    // Stored as the Part's int value: 0 none, 1 previous, 2 name, 3 next.
    next.hoveredPart = static_cast<int> (partAt (event.getPosition()));
    setLook (next);
}

void PresetBar::mouseExit (const juce::MouseEvent&)
{
    auto next = look;
    next.hoveredPart = 0;
    setLook (next);
}

void PresetBar::showMenu()
{
    // The menu returns asynchronously, maybe after the bar is gone; the SafePointer then reads
    // null, and an itemId of 0 means dismissed.
    juce::Component::SafePointer<PresetBar> safeThis (this);
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                               [safeThis] (int itemId)
                               {
                                   if (safeThis != nullptr && itemId != 0)
                                       safeThis->handleMenuItem (itemId);
                               });
}

bool PresetBar::keyPressed (const juce::KeyPress& key)
{
    // Command and Alt combinations return false and go on to the parents.
    if (key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        step (-1);
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        step (1);
    else if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
        showMenu();
    else
        return false;

    return true;
}

namespace
{
// A read-only text value giving screen readers the shown name, "(edited)" included; attempts to
// set it are ignored.
class ShownName : public juce::AccessibilityTextValueInterface
{
public:
    explicit ShownName (const PresetBar& barToRead) : bar (barToRead) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return bar.getShownName(); }
    void setValueAsString (const juce::String&) override {}

private:
    const PresetBar& bar;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> PresetBar::createAccessibilityHandler()
{
    // Both the press and the showMenu action open the preset menu.
    const auto open = [this] { showMenu(); };
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::comboBox,
        juce::AccessibilityActions()
            .addAction (juce::AccessibilityActionType::press, open)
            .addAction (juce::AccessibilityActionType::showMenu, open),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ShownName> (*this) });
}
