// The window's zoom: the face keeps its 100 % layout and is drawn larger, the window grows to fit
// it (as far as the screen allows), and the choice is kept with the project and for the user.

#include "editor/PluginEditor.h"

#include "editor/ZoomPreference.h"
#include "plugin/PluginProcessor.h"
#include "plugin/state/WindowZoom.h"

#include <cmath>
#include <optional>

namespace
{
// The largest window the screen it is on can show, in the window's own units: the work area less
// the host's scale, which the window's units do not include. Nothing when there is no screen.
std::optional<juce::Rectangle<int>> workAreaFor (const juce::Component& window)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = window.isOnDesktop() || window.isShowing() ? displays.getDisplayForRect (window.getScreenBounds())
                                                                     : displays.getPrimaryDisplay();
    if (display == nullptr || display->userArea.isEmpty())
        return std::nullopt;

    const auto hostScale = juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (&window));
    return display->userArea.toFloat().transformedBy (juce::AffineTransform::scale (1.0f / hostScale)).toNearestInt();
}
} // namespace

juce::Rectangle<int> VelbrinLumbraEditor::faceBoundsFor (juce::Rectangle<int> windowBounds) const
{
    // Rounded up, so the face always reaches the window's edges.
    const auto zoom = static_cast<double> (zoomPercent) / 100.0;
    return { static_cast<int> (std::ceil (windowBounds.getWidth() / zoom - 1.0e-6)),
             static_cast<int> (std::ceil (windowBounds.getHeight() / zoom - 1.0e-6)) };
}

void VelbrinLumbraEditor::applyZoom (int percent)
{
    const auto faceWidth = face.getWidth(), faceHeight = face.getHeight();
    zoomPercent = windowzoom::nearestStep (percent);

    auto width = faceWidth * zoomPercent / 100;
    auto height = faceHeight * zoomPercent / 100;

    // Never larger than the screen: the face then lays out smaller, as after a drag of the corner.
    if (const auto area = workAreaFor (*this))
    {
        width = juce::jmin (width, area->getWidth());
        height = juce::jmin (height, area->getHeight());
    }

    if (width == getWidth() && height == getHeight())
        resized();
    else
        setSize (width, height);

    repaint();
}

void VelbrinLumbraEditor::chooseZoom (int percent)
{
    const auto step = windowzoom::nearestStep (percent);

    processorRef.windowZoom.store (step);
    projectZoomSeen = step;
    zoompreference::save (step);

    if (step != zoomPercent)
        applyZoom (step);
}

// A restored project brings its own zoom.
void VelbrinLumbraEditor::followProjectZoom()
{
    const auto projectZoom = processorRef.windowZoom.load();
    if (projectZoom == projectZoomSeen)
        return;

    projectZoomSeen = projectZoom;
    if (projectZoom != 0 && projectZoom != zoomPercent)
        applyZoom (projectZoom);
}

void VelbrinLumbraEditor::addZoomItems (juce::PopupMenu& menu)
{
    juce::Component::SafePointer<VelbrinLumbraEditor> safeThis (this);

    for (const auto step : windowzoom::steps)
        menu.addItem (juce::String (step) + " %", true, step == zoomPercent,
                      [safeThis, step]
                      {
                          if (safeThis != nullptr)
                              safeThis->chooseZoom (step);
                      });
}

void VelbrinLumbraEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        return;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");
    addZoomItems (menu);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&face).withMousePosition());
}
