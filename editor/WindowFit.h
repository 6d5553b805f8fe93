#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// How large a window opens: the zoom it is drawn at and the size of its face (its 100 % layout),
// the window being the face times the zoom.
struct WindowFit
{
    int zoom = 100;
    juce::Point<int> face;

    juce::Point<int> window() const { return { face.x * zoom / 100, face.y * zoom / 100 }; }
};

// The zoom and face a window takes when it wants `wantedZoom` at `wantedFace`, on a screen that
// can show `room` of it (the work area in the window's own units, less the frame a host or the app
// puts around it; nothing when no screen is known). The largest zoom step at or below the wanted
// one whose window fits; when not even 100 % fits, 100 % with the face made smaller to fit, but
// never below the smallest face the layout holds its text in.
WindowFit fitWindow (int wantedZoom, juce::Point<int> wantedFace, std::optional<juce::Point<int>> room);
