#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Beside the compressor's Key choice: whether the external key arrives. Dark while the key is the
// track itself; lit while the external key carries sound; "NO KEY" in the alert colour while the
// compressor listens to an external key that is silent or not routed (it then reduces nothing).
class VelbriKeyLamp : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum class State { internal, keyed, silent };

    VelbriKeyLamp();

    // Repaints only when the state changes.
    void setState (State newState);
    State getState() const noexcept { return state; }

    juce::String getTooltip() override;
    void paint (juce::Graphics&) override;

    // A read-only status for screen readers, its words on request.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // What the lamp says, as screen readers read it.
    juce::String describe() const;

    // The state for a key choice and the external key's level (dBFS, floor -100).
    static State stateFor (bool external, float keyLevelDb) noexcept;

private:
    State state = State::internal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelbriKeyLamp)
};
