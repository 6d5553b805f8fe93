#pragma once

#include "editor/AboutButton.h"
#include "editor/BackgroundCache.h"
#include "editor/EditorFace.h"
#include "editor/HeaderActions.h"
#include "editor/PresetBar.h"
#include "editor/SliderBinding.h"
#include "plugin/MessageThreadHold.h"
#include "plugin/parameters/ParameterTable.h"
#include "ui/KeyClickButton.h"
#include "ui/VelbriChoiceBox.h"
#include "ui/VelbriFocusRing.h"
#include "ui/VelbriGainReductionMeter.h"
#include "ui/VelbriKeyLamp.h"
#include "ui/VelbriLadderMeter.h"
#include "ui/VelbriLedButton.h"
#include "ui/VelbriLedStackSelector.h"
#include "ui/VelbriLedSwitch.h"
#include "ui/VelbriLookAndFeel.h"
#include "ui/VelbriSlider.h"
#include "ui/VelbriValueField.h"
#include "ui/VelbriVuArc.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class VelbrinLumbraProcessor;
struct EditorLayout;

// The plug-in window: a dark channel-strip faceplate with a fader per stage, LED switches and
// character selectors, the tempo panel and the level meters. It holds no parameter value of its
// own: its parameters' controls are made from the parameter table, faders, knobs, switches and
// compact choices bound through attachments, the selectors and the tempo panel talking to the
// processor directly, and a 33 ms timer brings the
// displays up to date. Like the processor, it is built and torn down with the message thread held,
// for hosts that open or close it from another thread.
class VelbrinLumbraEditor : private MessageThreadHold, public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit VelbrinLumbraEditor (VelbrinLumbraProcessor& processor);
    ~VelbrinLumbraEditor() override;

    // Blits the static faceplate from its cache, redrawing the cache first after a resize or a
    // change of display scale.
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The static parts (faceplate, rails, screws, panels, artwork, footer) drawn directly: what the
    // cache holds.
    void paintStaticParts (juce::Graphics& g) const;
    const BackgroundCache& getBackgroundCache() const noexcept { return backgroundCache; }

    // Meters, bypass pulse, BPM readout and selector lights; each repaints only when what it shows
    // changed.
    void timerCallback() override;

    // Ctrl/Cmd+Z undoes the window's last edit, Ctrl/Cmd+Shift+Z (or Ctrl/Cmd+Y) redoes it; Ctrl/Cmd
    // with + (or =) and - zooms in and out, Ctrl/Cmd+0 back to 100 %. Reaches the window only from a
    // focused control: with none focused, every key stays the host's.
    bool keyPressed (const juce::KeyPress& key) override;

    // A right-click on bare faceplate opens the zoom menu.
    void mouseDown (const juce::MouseEvent& event) override;

    // The zoom in force, in percent. chooseZoom is the user's choice: the window takes it (or, on a
    // screen too small for it, the largest step that fits), the project keeps it and new windows
    // open at it.
    int getZoom() const noexcept { return zoomPercent; }
    int getWantedZoom() const noexcept { return wantedZoom; }
    void chooseZoom (int percent);

    // A host's scale factor: the window is drawn larger, and fits its zoom to the screen anew.
    void setScaleFactor (float newScale) override;
    void addZoomItems (juce::PopupMenu& menu);

    // Holds every control at its 100 % layout; the window is the face times the zoom.
    juce::Component& getFace() noexcept { return face; }

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    void styleTooltips();
    void makeParameterControls();
    void setupFader (juce::Slider& slider, juce::Label& label, const juce::String& caption);
    void setupKnob (juce::Slider& knob);
    void styleSmallCaption (juce::Label& label, const juce::String& text);
    void setupSelector (VelbriLedStackSelector& selector, const juce::StringArray& choices,
                        const juce::String& parameterId);
    void setupCompactChoice (VelbriChoiceBox& box, const ParameterSpec& spec);
    void showControlsOf (ControlStyle style);
    void showCaptionsOf (ControlStyle style);
    void setupTempoPanel();
    void nameForScreenReaders (juce::Component& control, const juce::String& parameterId);
    void createAttachments();
    void setupKeyboardOrder();
    void refreshSyncButton();

    void applyLayout (const EditorLayout& layout);
    void applyZoom (int percent);
    void followProjectZoom();
    juce::Rectangle<int> faceBoundsFor (juce::Rectangle<int> windowBounds) const;

    void refreshMeters();
    void offerKeyOnlyWithASideChain();
    void pulseBypassIndicator();

    void paintHeaderArtwork (juce::Graphics& g) const;
    void paintFooter (juce::Graphics& g) const;

    void commitTypedBpm();
    void refreshBpmReadout();
    void relightSelectors();
    int choiceIndexOf (const juce::String& parameterId) const;

    VelbrinLumbraProcessor& processorRef;
    VelbriLookAndFeel lookAndFeel;

    // Declared before every control it holds, so it goes last.
    EditorFace face;
    int zoomPercent = 100;
    int wantedZoom = 100; // the zoom chosen, which a small screen may not have room for
    int projectZoomSeen = 0; // the processor's zoom when last looked at, to follow restores

    juce::Image wordmarkImage;
    juce::Image logoImage;

    juce::Rectangle<int> headerArea, inputArea, modulesArea, tempoArea, outputArea, spaceAArea, spaceBArea, titleArea;
    juce::Rectangle<int> wordmarkArea;
    juce::Rectangle<int> lowerRowArea, keySourceCaptionArea, keyFilterCaptionArea;

    // A parameter's control, made from its entry in the parameter table, with its caption if its
    // style has one.
    struct ParameterControl
    {
        const ParameterSpec& spec;
        std::unique_ptr<juce::Component> control;
        std::unique_ptr<juce::Label> caption;
    };
    std::vector<ParameterControl> parameterControls;
    juce::Button* bypassButton = nullptr; // pulses while the chain runs

    KeyClickButton<juce::TextButton> tapButton { "TAP" };
    VelbriValueField bpmLabel;
    KeyClickButton<juce::ToggleButton> syncButton { "SYNC" };

    VelbriLadderMeter inputMeter, outputMeter;
    VelbriVuArc vuArc;
    VelbriGainReductionMeter gainReductionMeter;
    VelbriKeyLamp keyLamp;

    BackgroundCache backgroundCache;
    PresetBar presetBar { processorRef };
    AboutButton aboutButton;
    HeaderActions headerActions { processorRef };
    VelbriFocusRing focusRing;

    // Without a tooltip window in the editor no tooltip would ever appear. It keeps itself on top
    // of the other children and stays hidden until the mouse rests on a control with a tip.
    juce::TooltipWindow tooltipWindow { &face, 700 };

    // Declared after the controls they bind, so they go first.
    std::vector<std::unique_ptr<SliderBinding>> sliderBindings;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> choiceAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelbrinLumbraEditor)
};
