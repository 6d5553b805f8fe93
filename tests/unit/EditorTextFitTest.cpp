// Every word the window draws is whole at every size and zoom the window allows: for each text, its
// width in the font it is drawn in fits the box it is drawn into, and no two texts run into each
// other. One table of window sizes, zooms and host scales; each row is opened and checked alike.

#include "editor/EditorLayout.h"
#include "editor/ZoomPreference.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/state/WindowZoom.h"
#include "tests/support/EditorProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
using editorprobe::OpenEditor;

// A text as the window draws it: its words, its font, the box it is written into and the component
// that draws it (whose edges clip it), in the face's coordinates (the 100 % layout the zoom draws
// larger).
struct DrawnText
{
    juce::String where;
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> box;
    juce::Rectangle<float> clip;
    juce::Justification justification = juce::Justification::centred;

    // The outlines of the letters, placed in the box as the framework places a line of text.
    juce::Rectangle<float> ink() const
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification);
        juce::Path outlines;
        glyphs.createPath (outlines);
        return outlines.getBounds();
    }
};

VelbriLookAndFeel& lookOf (VelbrinLumbraEditor& editor)
{
    return dynamic_cast<VelbriLookAndFeel&> (editor.getLookAndFeel());
}

juce::Rectangle<float> inFace (VelbrinLumbraEditor& editor, juce::Component& component, juce::Rectangle<int> area)
{
    return editor.getFace().getLocalArea (&component, area).toFloat();
}

// A label writes its text inside its border, in the look and feel's label font.
void addLabel (std::vector<DrawnText>& texts, VelbrinLumbraEditor& editor, juce::Label& label, const juce::String& where,
               const juce::StringArray& shown)
{
    const auto box = inFace (editor, label, label.getBorderSize().subtractedFrom (label.getLocalBounds()));
    for (const auto& text : shown)
        texts.push_back ({ where, text, label.getLookAndFeel().getLabelFont (label), box, inFace (editor, label, label.getLocalBounds()),
                           label.getJustificationType() });
}

// What a fader's value box can show: its parameter's text at both ends, the default and across the
// range (the widest values, such as "-23.9 dB", lie in between).
juce::StringArray valueTexts (juce::RangedAudioParameter& parameter)
{
    juce::StringArray texts;
    for (int i = 0; i <= 240; ++i)
        texts.addIfNotAlreadyThere (parameter.getText (static_cast<float> (i) / 240.0f, 0));
    texts.addIfNotAlreadyThere (parameter.getText (parameter.getDefaultValue(), 0));
    return texts;
}

void addFader (std::vector<DrawnText>& texts, OpenEditor& open, const char* slider, const char* caption,
               const char* parameterId)
{
    auto& editor = *open.editor;
    addLabel (texts, editor, open.get<juce::Label> (caption), caption, { open.get<juce::Label> (caption).getText() });

    for (auto* child : open.get<juce::Slider> (slider).getChildren())
        if (auto* valueBox = dynamic_cast<juce::Label*> (child))
            addLabel (texts, editor, *valueBox, juce::String (slider) + " value", valueTexts (open.parameter (parameterId)));
}

void addSelector (std::vector<DrawnText>& texts, OpenEditor& open, const char* name)
{
    auto& selector = open.get<VelbriLedStackSelector> (name);
    const auto& items = selector.getItems();
    for (int row = 0; row < items.size(); ++row)
        texts.push_back ({ name, items[row], VelbriLedStackSelector::itemFont(),
                           inFace (*open.editor, selector, VelbriLedStackSelector::itemTextArea (selector.getLocalBounds(), row, items.size())),
                           inFace (*open.editor, selector, selector.getLocalBounds()), juce::Justification::centredLeft });
}

void addToggle (std::vector<DrawnText>& texts, OpenEditor& open, const char* name, const juce::StringArray& captions)
{
    auto& toggle = open.get<juce::Button> (name);
    const auto area = open.editor->getFace().getLocalArea (&toggle, VelbriLookAndFeel::toggleCaptionArea (toggle.getLocalBounds()));
    for (const auto& caption : captions)
        texts.push_back ({ name, caption, lookOf (*open.editor).getToggleCaptionFont(), area,
                           inFace (*open.editor, toggle, toggle.getLocalBounds()), juce::Justification::centredLeft });
}

// A text button writes its text between indents the framework takes from its height.
void addTextButton (std::vector<DrawnText>& texts, OpenEditor& open, juce::TextButton& button, const juce::String& where)
{
    const auto font = button.getLookAndFeel().getTextButtonFont (button, button.getHeight());
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto indent = juce::jmin (fontHeight, 2 + juce::jmin (button.getHeight(), button.getWidth()) / 4);
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    texts.push_back ({ where, button.getButtonText(), font, inFace (*open.editor, button, button.getLocalBounds().reduced (indent, yIndent)),
                       inFace (*open.editor, button, button.getLocalBounds()) });
}

std::vector<DrawnText> textsOf (OpenEditor& open)
{
    auto& editor = *open.editor;
    std::vector<DrawnText> texts;

    const char* const faders[][3] = {
        { "inputSlider", "inputLabel", "inputTrim" },     { "lowSlider", "lowLabel", "lowGain" },
        { "highSlider", "highLabel", "highGain" },        { "dynamicsSlider", "dynamicsLabel", "compAmount" },
        { "spaceASlider", "spaceALabel", "spaceAMix" },   { "spaceBSlider", "spaceBLabel", "spaceBMix" },
        { "echoSlider", "echoLabel", "echoMix" },         { "blendSlider", "blendLabel", "blend" },
        { "outputSlider", "outputLabel", "outputTrim" },
    };
    for (const auto& [slider, caption, id] : faders)
        addFader (texts, open, slider, caption, id);

    for (const auto* caption : { "spaceAPreDelayLabel", "spaceBPreDelayLabel", "echoFeedbackLabel" })
        addLabel (texts, editor, open.get<juce::Label> (caption), caption, { open.get<juce::Label> (caption).getText() });

    for (const auto* selector : { "lowModeSelector", "highModeSelector", "dynamicsModeSelector", "spaceATypeSelector",
                                  "spaceBTypeSelector", "echoDivisionSelector" })
        addSelector (texts, open, selector);

    for (const auto* name : { "spaceAPreDelaySyncButton", "spaceBPreDelaySyncButton" })
    {
        auto& sync = open.get<VelbriLedSwitch> (name);
        texts.push_back ({ name, sync.getButtonText(), sync.getCaptionFont(), inFace (editor, sync, VelbriLedSwitch::captionArea (sync.getLocalBounds())),
                           inFace (editor, sync, sync.getLocalBounds()) });
    }

    auto& oversample = open.get<juce::ComboBox> ("oversampleBox");
    if (auto* shown = dynamic_cast<juce::Label*> (oversample.getChildComponent (0)))
    {
        juce::StringArray items;
        for (int i = 0; i < oversample.getNumItems(); ++i)
            items.add (oversample.getItemText (i));
        addLabel (texts, editor, *shown, "oversampleBox", items);
    }

    addToggle (texts, open, "bypassButton", { "BYPASS", "REC" });
    addToggle (texts, open, "syncButton", { "SYNC" });
    addTextButton (texts, open, open.get<juce::TextButton> ("tapButton"), "tapButton");
    addLabel (texts, editor, open.get<juce::Label> ("bpmLabel"), "bpmLabel", { "20 BPM", "120 BPM", "300 BPM", "188 BPM" });

    auto& actions = open.get<HeaderActions> ("headerActions");
    addTextButton (texts, open, actions.slotAButton, "slot A");
    addTextButton (texts, open, actions.slotBButton, "slot B");

    auto& bar = open.get<PresetBar> ("presetBar");
    const auto nameBox = inFace (editor, bar, PresetBarParts::of (bar.getLocalBounds()).nameText());
    const auto barFont = lookOf (editor).getPresetBarFont (bar.getHeight());
    const auto barClip = inFace (editor, bar, bar.getLocalBounds());
    texts.push_back ({ "presetBar", "Default", barFont, nameBox, barClip });
    for (const auto& preset : factoryPresets())
        texts.push_back ({ "presetBar", preset.setting.name, barFont, nameBox, barClip });

    const auto footer = footerArea (editor.getFace().getLocalBounds());
    const auto footerFont = lookOf (editor).getDisplayFont (footerTextHeight);
    const auto faceBounds = editor.getFace().getLocalBounds().toFloat();
    texts.push_back ({ "footer", juce::String (JucePlugin_Name) + " " + JucePlugin_VersionString, footerFont, footer,
                       faceBounds, juce::Justification::centredLeft });
    texts.push_back ({ "footer", JucePlugin_ManufacturerWebsite, footerFont, footer, faceBounds, juce::Justification::centredRight });
    return texts;
}

// Every text whole: as wide as its box at most, its letters inside the component that draws it
// (which clips them), and none on another text's letters (the names one bar shows in turn share
// its box). What does not fit is listed once per place, its worst text first.
juce::StringArray textsThatDoNotFit (const std::vector<DrawnText>& texts)
{
    std::map<juce::String, juce::String> cut;
    std::map<juce::String, float> overflow;
    std::vector<juce::Rectangle<float>> inks;
    for (const auto& drawn : texts)
    {
        const auto width = drawn.font.getStringWidthFloat (drawn.text);
        const auto ink = inks.emplace_back (drawn.ink());
        const auto over = juce::jmax (juce::jmax (width - drawn.box.getWidth(), drawn.clip.getY() - ink.getY()),
                                      juce::jmax (ink.getBottom() - drawn.clip.getBottom(), drawn.clip.getX() - ink.getX()),
                                      ink.getRight() - drawn.clip.getRight());
        if (over > 0.01f && (overflow.count (drawn.where) == 0 || over > overflow[drawn.where]))
        {
            overflow[drawn.where] = over;
            cut[drawn.where] = drawn.where + ": \"" + drawn.text + "\" " + juce::String (width, 1) + " wide in "
                               + drawn.box.toString() + ", letters at " + ink.toString() + " in " + drawn.clip.toString();
        }
    }

    juce::StringArray problems;
    for (const auto& [where, problem] : cut)
        problems.add (problem);

    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if ((texts[i].box != texts[j].box || texts[i].where == "footer") && inks[i].intersects (inks[j]))
                problems.addIfNotAlreadyThere (texts[i].where + " \"" + texts[i].text + "\" runs into " + texts[j].where
                                               + " \"" + texts[j].text + "\"");
    return problems;
}

class EditorTextFit : public testing::Test
{
protected:
    void SetUp() override { zoompreference::settingsFile().deleteFile(); }
    void TearDown() override { zoompreference::settingsFile().deleteFile(); }
};

struct SizeCase
{
    const char* what;
    int zoom;
    float hostScale;
    juce::Point<int> asked; // the window size the host or a corner drag asks for, in the window's units
};
} // namespace

TEST_F (EditorTextFit, EveryTextFitsItsBoxAtEverySizeAndZoomTheWindowAllows)
{
    const std::vector<SizeCase> cases {
        { "the smallest size", 100, 1.0f, { 1, 1 } },
        { "narrow and tall", 100, 1.0f, { 1, 4000 } },
        { "wide and short", 100, 1.0f, { 6000, 1 } },
        { "the opening size", 100, 1.0f, { 1180, 634 } },
        { "the larger size", 100, 1.0f, { 1400, 700 } },
        { "the issue's drag", 100, 1.0f, { 1000, 700 } },
        { "125 %", 125, 1.0f, { 1475, 792 } },
        { "150 %", 150, 1.0f, { 1770, 951 } },
        { "175 %", 175, 1.0f, { 2065, 1109 } },
        { "200 %", 200, 1.0f, { 2360, 1268 } },
        { "200 %, smallest", 200, 1.0f, { 1, 1 } },
        { "200 %, dragged to 800 x 500", 200, 1.0f, { 800, 500 } },
        { "host scale 1.5", 100, 1.5f, { 1180, 634 } },
        { "host scale 1.5, smallest", 100, 1.5f, { 1, 1 } },
        { "host scale 1.5 at 150 %, smallest", 150, 1.5f, { 1, 1 } },
    };

    // A user's name of 40 characters: whole, or cut only after a readable start that the tooltip
    // completes (checked in the preset bar's own test); the factory names are always whole.
    for (const auto& [what, zoom, hostScale, asked] : cases)
    {
        SCOPED_TRACE (what);
        OpenEditor open;
        open.editor->chooseZoom (zoom);
        open.editor->setScaleFactor (hostScale);
        open.editor->setBoundsConstrained (open.editor->getBounds().withSize (asked.x, asked.y));

        const auto face = open.editor->getFace().getBounds();
        EXPECT_GE (face.getWidth(), minimumFaceWidth);
        EXPECT_GE (face.getHeight(), minimumFaceHeight);
        EXPECT_EQ (open.editor->getZoom(), zoom);

        const auto problems = textsThatDoNotFit (textsOf (open));
        EXPECT_TRUE (problems.isEmpty()) << "face " << face.toString() << "\n" << problems.joinIntoString ("\n");
    }
}

// A user's preset name of 40 characters (wider than the bar at the window's smallest size and at
// 200 %): cut with "..." only after a readable start of at least 20 characters, and the bar's tip
// gives it whole. The longest factory name is shown whole with the plain tip.
TEST_F (EditorTextFit, ALongUserPresetNameShowsAReadableStartAndItsTipGivesItWhole)
{
    const juce::String userName ("Mix Bus Glue for the Late Night Sessions");
    ASSERT_EQ (userName.length(), 40);

    for (const auto zoom : { 100, 200 })
    {
        SCOPED_TRACE (zoom);
        OpenEditor open;
        open.editor->chooseZoom (zoom);
        open.editor->setBoundsConstrained (open.editor->getBounds().withSize (1, 1));
        auto& bar = open.get<PresetBar> ("presetBar");

        open.processor.presetSession.markLoaded ({ "Backing Vocal Wash", {} });
        bar.refresh();
        EXPECT_TRUE (bar.showsWholeName());
        EXPECT_EQ (bar.getTooltip(), "Click for the preset menu");

        open.processor.presetSession.markLoaded ({ userName, {} });
        bar.refresh();
        EXPECT_FALSE (bar.showsWholeName());
        EXPECT_EQ (bar.getTooltip(), userName + "\nClick for the preset menu");

        // What the bar draws: the name cut to its text area, as drawText cuts it.
        const auto area = PresetBarParts::of (bar.getLocalBounds()).nameText();
        juce::GlyphArrangement shown;
        shown.addCurtailedLineOfText (lookOf (*open.editor).getPresetBarFont (bar.getHeight()), userName, 0.0f, 0.0f,
                                      static_cast<float> (area.getWidth()), true);
        juce::String drawn;
        for (int i = 0; i < shown.getNumGlyphs(); ++i)
            drawn += juce::String::charToString (shown.getGlyph (i).getCharacter());
        EXPECT_TRUE (drawn.endsWith ("...")) << drawn;
        EXPECT_TRUE (userName.startsWith (drawn.dropLastCharacters (3).trimEnd())) << drawn;
        EXPECT_GE (drawn.dropLastCharacters (3).length(), 20) << drawn;
    }
}
