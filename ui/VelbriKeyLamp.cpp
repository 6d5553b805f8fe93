/*
 * A small lamp beside the compressor's key choice, in one of three states set from outside.
 * stateFor maps a key choice and a key level to a state, and setState stores it and repaints only
 * on change. paint, the tooltip and the accessibility handler all read that one state: describe
 * supplies the words for both tooltip and screen readers.
 */
#include "ui/VelbriKeyLamp.h"

#include "ui/MeterAccessibility.h"
#include "ui/Palette.h"
#include "ui/VelbriLookAndFeel.h"

VelbriKeyLamp::VelbriKeyLamp()
{
    // Takes the pointer only so that its tooltip shows; a click does nothing.
    setInterceptsMouseClicks (true, false);
}

VelbriKeyLamp::State VelbriKeyLamp::stateFor (bool external, float keyLevelDb) noexcept
{
    if (! external)
        return State::internal;

    // Only a level above −99.9 counts as sound, so the −100 floor reads as silent. −60 dB is
    // keyed. An internal key wins whatever the level.
    return keyLevelDb > -99.9f ? State::keyed : State::silent;
}

void VelbriKeyLamp::setState (State newState)
{
    if (newState == state)
        return;

    state = newState;
    repaint();
}

juce::String VelbriKeyLamp::describe() const
{
    switch (state)
    {
        case State::keyed: return "external key arriving";
        case State::silent: return "no key: the external key is silent or not routed";
        case State::internal: break;
    }

    return "internal key";
}

juce::String VelbriKeyLamp::getTooltip()
{
    return "Side-chain key: " + describe();
}

void VelbriKeyLamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (Palette::controlBackground);
    g.fillRoundedRectangle (bounds, 3.0f);

    const auto lit = state == State::keyed;
    // Silent uses the alert colour and keyed the glow, both at 0.9 alpha. Internal is muted and
    // dimmed twice: 0.5 alpha, then 0.6.
    const auto colour = state == State::silent ? Palette::alert : (lit ? Palette::accentGlow : Palette::textMuted.withAlpha (0.5f));
    g.setColour (colour.withAlpha (lit || state == State::silent ? 0.9f : 0.6f));
    g.drawRoundedRectangle (bounds, 3.0f, 1.0f);

    auto* laf = dynamic_cast<VelbriLookAndFeel*> (&getLookAndFeel());
    g.setFont (laf != nullptr ? laf->getDisplayFont (juce::jmin (14.0f, bounds.getHeight() - 2.0f))
                              : juce::Font (juce::jmin (14.0f, bounds.getHeight() - 2.0f)));
    g.drawFittedText (state == State::silent ? "NO KEY" : "KEY", bounds.toNearestInt(), juce::Justification::centred, 1);
}

std::unique_ptr<juce::AccessibilityHandler> VelbriKeyLamp::createAccessibilityHandler()
{
    // Reports the enum's position as a value between 0 and 2: internal 0, keyed 1, silent 2.
    return std::make_unique<MeterAccessibility> (
        *this, juce::Range<double> (0.0, 2.0), [this] { return static_cast<double> (state); },
        [this] { return describe(); });
}
