/*
 * Works out the zoom and face size a window opens at, clamping the face to the layout's minimum
 * and choosing a zoom step that fits the available room.
 */
#include "editor/WindowFit.h"

#include "editor/EditorLayout.h"
#include "plugin/state/WindowZoom.h"

WindowFit fitWindow (int wantedZoom, juce::Point<int> wantedFace, std::optional<juce::Point<int>> room)
{
    const auto zoom = windowzoom::nearestStep (wantedZoom);
    const juce::Point<int> face { juce::jmax (minimumFaceWidth, wantedFace.x), juce::jmax (minimumFaceHeight, wantedFace.y) };
    if (! room.has_value())
        return { zoom, face };

    for (auto step = windowzoom::steps.rbegin(); step != windowzoom::steps.rend(); ++step)
    {
        const WindowFit candidate { *step, face };
        // window() scales the face by step/100 with integer division: for example, an 800×500 face
        // at 150 gives 1200×750.
        const auto window = candidate.window();
        if (*step <= zoom && window.x <= room->x && window.y <= room->y)
            return candidate;
    }

    // jlimit clamps the room between the minimum and the face, so the face shrinks to the room but
    // never below the minimum, even if the window then overflows.
    return { windowzoom::smallest,
             { juce::jlimit (minimumFaceWidth, face.x, room->x), juce::jlimit (minimumFaceHeight, face.y, room->y) } };
}
