#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Everything the window shows, laid out at 100 % and drawn at the zoom by its transform, so every
// control, text, bubble and the focus ring grow together. It is invisible to screen readers (its
// controls are the window's) and lets clicks on bare faceplate through to the window.
class EditorFace : public juce::Component
{
public:
    EditorFace() { setInterceptsMouseClicks (false, true); }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::ignored);
    }
};
