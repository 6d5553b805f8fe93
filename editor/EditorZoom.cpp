// The window's zoom: the face keeps its 100 % layout and is drawn larger, the window grows to fit
// it, stepping down to a zoom that fits the screen, and the choice is kept with the project and
// for the user.

#include "editor/PluginEditor.h"

#include "editor/EditorLayout.h"
#include "editor/WindowFit.h"
#include "editor/ZoomPreference.h"
#include "plugin/PluginProcessor.h"
#include "plugin/state/WindowZoom.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// The frame a host or the app puts around the window (title bar, borders, a host's own strip of
// buttons above the plug-in), in the screen's pixels: kept free so all of it stays on the screen.
constexpr int frameWidth = 16;
constexpr int frameHeight = 80;

// What the screen the window is on can show of it, in the window's own units: the work area less
// the frame, divided by the host's scale, which the window's units do not include. Nothing when
// there is no screen.
std::optional<juce::Point<int>> roomFor (const juce::Component& window)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = window.isOnDesktop() || window.isShowing() ? displays.getDisplayForRect (window.getScreenBounds())
                                                                     : displays.getPrimaryDisplay();
    if (display == nullptr || display->userArea.isEmpty())
        return std::nullopt;

    const auto hostScale = juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (&window));
    return juce::Point<int> { static_cast<int> (static_cast<float> (display->userArea.getWidth() - frameWidth) / hostScale),
                              static_cast<int> (static_cast<float> (display->userArea.getHeight() - frameHeight) / hostScale) };
}
} // namespace

juce::Rectangle<int> VelbrinLumbraEditor::faceBoundsFor (juce::Rectangle<int> windowBounds) const
{
    // Rounded up, so the face always reaches the window's edges.
    const auto zoom = static_cast<double> (zoomPercent) / 100.0;
    return { static_cast<int> (std::ceil (windowBounds.getWidth() / zoom - 1.0e-6)),
             static_cast<int> (std::ceil (windowBounds.getHeight() / zoom - 1.0e-6)) };
}

// The window takes the wanted zoom when it fits the screen, else the largest step that does, with
// the face at its size (smaller only when not even 100 % fits, and never below the smallest): the
// wanted zoom stays the user's and the project's choice. The corner and the host's resizing stop
// at the smallest face times the zoom.
void VelbrinLumbraEditor::applyZoom (int percent)
{
    wantedZoom = windowzoom::nearestStep (percent);
    const auto fit = fitWindow (wantedZoom, { face.getWidth(), face.getHeight() }, roomFor (*this));
    zoomPercent = fit.zoom;

    const auto window = fit.window();
    setResizeLimits (minimumFaceWidth * zoomPercent / 100, minimumFaceHeight * zoomPercent / 100,
                     std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);

    if (window.x == getWidth() && window.y == getHeight())
        resized();
    else
        setSize (window.x, window.y);

    repaint();
}

// The host's scale changes the room the screen has for the window: the wanted zoom is fitted anew.
void VelbrinLumbraEditor::setScaleFactor (float newScale)
{
    AudioProcessorEditor::setScaleFactor (newScale);
    applyZoom (wantedZoom);
}

void VelbrinLumbraEditor::chooseZoom (int percent)
{
    const auto step = windowzoom::nearestStep (percent);

    processorRef.windowZoom.store (step);
    projectZoomSeen = step;
    zoompreference::save (step);

    if (step != zoomPercent || step != wantedZoom)
        applyZoom (step);
}

// A restored project brings its own zoom.
void VelbrinLumbraEditor::followProjectZoom()
{
    const auto projectZoom = processorRef.windowZoom.load();
    if (projectZoom == projectZoomSeen)
        return;

    projectZoomSeen = projectZoom;
    if (projectZoom != 0 && projectZoom != wantedZoom)
        applyZoom (projectZoom);
}

void VelbrinLumbraEditor::addZoomItems (juce::PopupMenu& menu)
{
    juce::Component::SafePointer<VelbrinLumbraEditor> safeThis (this);

    // A step the screen has no room for says so; chosen, it is kept, and the window takes the
    // largest step that fits.
    const auto room = roomFor (*this);
    const juce::Point<int> faceSize { face.getWidth(), face.getHeight() };

    for (const auto step : windowzoom::steps)
        menu.addItem (juce::String (step) + " %" + (fitWindow (step, faceSize, room).zoom < step ? " (too large for this screen)" : ""),
                      true, step == zoomPercent,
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
