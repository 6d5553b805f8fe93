/*
 * Draws a specimen sheet of the interface widgets in chosen states. The build functions fill a
 * Sheet with rows of cells. Each cell is a caption, a size in component units and a Painter
 * closure that draws in those units. render lays every row out on one image with titles and
 * captions, while renderEach draws each cell alone into an image named from its row key and
 * caption. Components come from make, wearing the Fixture's look and feel. They are held by
 * shared_ptr inside their painters, so they live exactly as long as the Sheet that holds those
 * painters.
 */
#include "tools/widget-sheet/StateSheet.h"

#include "ui/VelbriChoiceBox.h"
#include "ui/VelbriGainReductionMeter.h"
#include "ui/VelbriLadderMeter.h"
#include "ui/VelbriLedButton.h"
#include "ui/VelbriLedStackSelector.h"
#include "ui/VelbriLedSwitch.h"
#include "ui/VelbriLookAndFeel.h"
#include "ui/VelbriVuArc.h"

#include <functional>

namespace
{
// Every cell is drawn at twice its component size, so a 16 x 416 ladder meter takes 32 x 832
// pixels.
constexpr float zoom = 2.0f;
const juce::Colour panelColour { 0xff171a24 };

using Painter = std::function<void (juce::Graphics&)>;

// width and height are in component units, before zoom. paint draws at that size and is scaled by
// its caller.
struct Cell
{
    juce::String caption;
    int width, height;
    Painter paint;
};

// Cells flow left to right in rows, each drawn at `zoom` over the faceplate colour with a caption.
class Sheet
{
public:
    // `key` names the row's files: <key>-<caption>.png.
    void row (const juce::String& key, const juce::String& title) { rows.push_back ({ key, title, {} }); }
    // Appends to rows.back(), so row() must have been called first.
    void add (const juce::String& caption, int width, int height, Painter paint)
    {
        rows.back().cells.push_back ({ caption, width, height, std::move (paint) });
    }

    // The sheet is at least 600 px wide and grows to the widest row plus 20. Each row adds its
    // height plus 40, which is the 22 for the title and the 18 gap that the drawing loop below
    // also advances by. This lets the image end right after the last row. A row holding one 18 x
    // 18 LED is 84 wide and 54 high.
    juce::Image render() const
    {
        int sheetWidth = 600;
        for (const auto& r : rows)
            sheetWidth = juce::jmax (sheetWidth, rowWidth (r.cells) + 20);
        int height = 20;
        for (const auto& r : rows)
            height += rowHeight (r.cells) + 40;

        juce::Image image (juce::Image::ARGB, sheetWidth, height, true);
        juce::Graphics g (image);
        g.fillAll (panelColour);
        int y = 20;
        for (const auto& [key, title, cells] : rows)
        {
            g.setColour (Palette::textPrimary);
            g.setFont (juce::Font (15.0f, juce::Font::bold));
            g.drawText (title, 20, y, sheetWidth - 40, 18, juce::Justification::centredLeft);
            y += 22;
            int x = 20;
            for (const auto& cell : cells)
            {
                drawCell (g, cell, x, y);
                // Advances by the same amount as rowWidth, so the laid-out cells stay within the
                // width computed above.
                x += (int) ((float) cell.width * zoom) + 28;
            }
            y += rowHeight (cells) + 18;
        }
        return image;
    }

    // Makes an image of exactly the zoomed cell, on the faceplate colour, with no caption or
    // margin.
    static juce::Image renderAlone (const Cell& cell)
    {
        juce::Image image (juce::Image::ARGB, (int) ((float) cell.width * zoom), (int) ((float) cell.height * zoom),
                           true);
        juce::Graphics g (image);
        g.fillAll (panelColour);
        g.addTransform (juce::AffineTransform::scale (zoom));
        cell.paint (g);
        return image;
    }

    // Returns images in sheet order, row by row and then cell by cell.
    std::vector<std::pair<juce::String, juce::Image>> renderEach() const
    {
        std::vector<std::pair<juce::String, juce::Image>> images;
        for (const auto& r : rows)
            for (const auto& cell : r.cells)
                images.emplace_back (fileStem (r.key + " " + cell.caption), renderAlone (cell));
        return images;
    }

private:
    // Adds a 20 px left margin, then each zoomed cell width plus a 28 px gap. Three 18-wide cells
    // give 20 + 3 × (36 + 28) = 212.
    static int rowWidth (const std::vector<Cell>& cells)
    {
        int w = 20;
        for (const auto& cell : cells)
            w += (int) ((float) cell.width * zoom) + 28;
        return w;
    }

    // Takes the tallest zoomed cell plus 18 for its caption. An empty row is 0.
    static int rowHeight (const std::vector<Cell>& cells)
    {
        int h = 0;
        for (const auto& cell : cells)
            h = juce::jmax (h, (int) ((float) cell.height * zoom) + 18);
        return h;
    }

    // The inner scope restores the clip and transform before the caption is drawn, so the caption
    // is set in plain sheet pixels and is not clipped to the cell. The clip is applied before the
    // transform, so it is in pixels. A cell point p lands at p × zoom + (x, y). The caption box is
    // at least 60 px wide, so a 4-wide meter's caption spills into the gap instead of vanishing.
    static void drawCell (juce::Graphics& g, const Cell& cell, int x, int y)
    {
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (x, y, (int) ((float) cell.width * zoom), (int) ((float) cell.height * zoom));
            g.addTransform (juce::AffineTransform::scale (zoom).translated ((float) x, (float) y));
            cell.paint (g);
        }
        g.setColour (Palette::textMuted);
        g.setFont (juce::Font (12.0f));
        g.drawText (cell.caption, x, y + (int) ((float) cell.height * zoom) + 2,
                    juce::jmax ((int) ((float) cell.width * zoom), 60), 14, juce::Justification::centredLeft);
    }

    // "ladder -1.5 dB" becomes "ladder-minus1p5-db".
    static juce::String fileStem (const juce::String& text)
    {
        // The leading space lets " -" catch a minus sign at the very start of the text. Hyphens
        // inside words, as in "led-switch" or "Air-Cut", are kept. "+9" becomes "plus9".
        auto stem = (" " + text.toLowerCase()).replace (" -", " minus").replace ("+", "plus").replace (".", "p");
        // Spaces and slashes become hyphens, and any other character outside a-z, 0-9 and "-" is
        // dropped. "index 7: none lit" becomes "index-7-none-lit".
        stem = stem.trim().replaceCharacters (" /", "--").retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789-");
        while (stem.contains ("--"))
            stem = stem.replace ("--", "-");
        return stem;
    }

    // key names the row's files, title is drawn above its cells, and cells are drawn left to
    // right.
    struct Row
    {
        juce::String key, title;
        std::vector<Cell> cells;
    };

    std::vector<Row> rows;
};

// Paints a component (with its look and feel) into the cell.
template <typename ComponentType>
Painter componentPainter (std::shared_ptr<ComponentType> component)
{
    // The shared_ptr captured here keeps the component alive for as long as any copy of the
    // painter exists.
    return [component] (juce::Graphics& g) { component->paintEntireComponent (g, false); };
}

// Holds one look and feel shared by every component the sheet builds. It must outlive all
// painting, because painters refer to it.
struct Fixture
{
    VelbriLookAndFeel lookAndFeel { { juce::Colour (0xffa6f0ff), juce::Colour (0xff3d7bff),
                                      juce::Colour (0xff7fa8ff) } };
};

// The custom deleter detaches the look and feel before deleting, so the component no longer points
// at the Fixture's when it is destroyed. setup runs after setSize, so it sees the final bounds.
template <typename ComponentType, typename Setup>
Painter make (Fixture& fixture, int width, int height, Setup setup)
{
    auto component = std::shared_ptr<ComponentType> (new ComponentType(), [] (ComponentType* c) {
        c->setLookAndFeel (nullptr);
        delete c;
    });
    component->setLookAndFeel (&fixture.lookAndFeel);
    component->setSize (width, height);
    setup (*component);
    return componentPainter (component);
}

void addLedRows (Sheet& sheet, Fixture& fixture)
{
    sheet.row ("led", "VelbriLedButton (18 x 18) and VelbriLedStackSelector (120 x 48)");
    struct LedCase
    {
        const char* caption;
        bool on, hover;
    };
    for (const auto& c : { LedCase { "on", true, false }, LedCase { "off", false, false },
                           LedCase { "off hovered", false, true } })
    {
        // Builds the button afresh at each paint and passes the hover flag straight to
        // paintButton, so no mouse is needed to show the hovered look.
        sheet.add (c.caption, 18, 18, [on = c.on, hover = c.hover] (juce::Graphics& g) {
            VelbriLedButton button;
            button.setSize (18, 18);
            button.setToggleState (on, juce::dontSendNotification);
            button.paintButton (g, hover, false);
        });
    }
    const juce::StringArray items[] = { { "Warm", "Deep", "Air-Cut" },
                                        { "Room", "Hall", "Cathedral" },
                                        { "Slap", "8th", "Quarter" },
                                        { "Close", "Wide", "Vast" } };
    // The fourth entry, 7, is past the three items, so no row matches selectedIndex and none is
    // lit.
    const int lit[] = { 0, 1, 2, 7 };
    for (int i = 0; i < 4; ++i)
        sheet.add (i < 3 ? "row " + juce::String (lit[i]) + " lit" : juce::String ("index 7: none lit"), 120, 48,
                   make<VelbriLedStackSelector> (fixture, 120, 48, [&, i] (VelbriLedStackSelector& s) {
                       s.setItems (items[i]);
                       s.setSelectedIndex (lit[i]);
                   }));
    sheet.add ("narrow, long captions", 70, 48,
               make<VelbriLedStackSelector> (fixture, 70, 48, [] (VelbriLedStackSelector& s) {
                   s.setItems ({ "Cathedral", "Quarter note", "Air-Cut" });
                   s.setSelectedIndex (0);
               }));

    sheet.row ("led-switch", "VelbriLedSwitch (34 x 30, a pre-delay's SYNC, caption in the display face 16)");
    for (const auto& c : { LedCase { "on", true, false }, LedCase { "off", false, false },
                           LedCase { "off hovered", false, true } })
    {
        // Captures the Fixture by reference, so it must still exist whenever the sheet is painted.
        sheet.add (c.caption, 34, 30, [&fixture, on = c.on, hover = c.hover] (juce::Graphics& g) {
            VelbriLedSwitch sync ("SYNC");
            sync.setSize (34, 30);
            sync.setCaptionFont (fixture.lookAndFeel.getDisplayFont (16.0f));
            sync.setToggleState (on, juce::dontSendNotification);
            sync.paintButton (g, hover, false);
        });
    }
}

void addMeterRows (Sheet& sheet, Fixture& fixture)
{
    sheet.row ("ladder", "VelbriLadderMeter (16 x 416, as in the window)");
    // Captions use one decimal place, as in "-13.5 dB" or "6.0 dB".
    for (const float level : { -100.0f, -45.0f, -30.0f, -13.5f, -9.0f, -4.5f, -1.5f, 0.0f, 6.0f })
        sheet.add (juce::String (level, 1) + " dB", 16, 416, make<VelbriLadderMeter> (fixture, 16, 416, [level] (auto& m) {
                       m.setLevelDb (level);
                   }));
    sheet.add ("h 95 at -3", 16, 95, make<VelbriLadderMeter> (fixture, 16, 95, [] (auto& m) { m.setLevelDb (-3.0f); }));
    sheet.add ("h 100 at -3", 16, 100,
               make<VelbriLadderMeter> (fixture, 16, 100, [] (auto& m) { m.setLevelDb (-3.0f); }));
    sheet.add ("h 20 at 0", 16, 20, make<VelbriLadderMeter> (fixture, 16, 20, [] (auto& m) { m.setLevelDb (0.0f); }));

    sheet.row ("vu", "VelbriVuArc (92 x 34, as in the header; then larger and degenerate sizes)");
    for (const float level : { -100.0f, -20.0f, -8.7f, 0.0f, 3.0f })
        sheet.add (juce::String (level, 1) + " dB", 92, 34,
                   make<VelbriVuArc> (fixture, 92, 34, [level] (auto& m) { m.setLevelDb (level); }));
    sheet.add ("216 x 132 at 0 dB", 216, 132,
               make<VelbriVuArc> (fixture, 216, 132, [] (auto& m) { m.setLevelDb (0.0f); }));
    sheet.add ("60 x 120 at -6", 60, 120, make<VelbriVuArc> (fixture, 60, 120, [] (auto& m) { m.setLevelDb (-6.0f); }));
    sheet.add ("14 x 30", 14, 30, make<VelbriVuArc> (fixture, 14, 30, [] (auto& m) { m.setLevelDb (0.0f); }));

    sheet.row ("gain-reduction", "VelbriGainReductionMeter (4 x 296, as beside the Dynamics fader)");
    for (const float reduction : { 0.0f, 3.0f, 12.0f, 21.0f, 30.0f })
        sheet.add (juce::String (reduction, 1) + " dB", 4, 296,
                   make<VelbriGainReductionMeter> (fixture, 4, 296, [reduction] (auto& m) {
                       m.setReductionDb (reduction);
                   }));
}

void addButtonRows (Sheet& sheet, Fixture& fixture)
{
    sheet.row ("button", "Toggles (110 x 38 bypass, 92 x 18 SYNC), TAP button (92 x 24), combo box");
    for (const auto on : { false, true })
        sheet.add (on ? "bypass on" : "bypass off", 110, 38,
                   make<juce::ToggleButton> (fixture, 110, 38, [on] (juce::ToggleButton& b) {
                       b.setToggleState (on, juce::dontSendNotification);
                   }));
    for (const auto on : { true, false })
        sheet.add (on ? "SYNC on" : "SYNC off", 92, 18, make<juce::ToggleButton> (fixture, 92, 18, [on] (auto& b) {
                       b.setButtonText ("SYNC");
                       b.setToggleState (on, juce::dontSendNotification);
                   }));
    sheet.add ("narrow toggle", 20, 38, make<juce::ToggleButton> (fixture, 20, 38, [] (auto&) {}));

    struct ButtonCase
    {
        const char* caption;
        bool hover, down;
    };
    for (const auto& c : { ButtonCase { "TAP", false, false }, ButtonCase { "TAP hovered", true, false },
                           ButtonCase { "TAP down", true, true } })
    {
        // The TAP button is never painted as a component. The look and feel's background and text
        // routines are called with the hover and down flags of each case.
        auto button = std::make_shared<juce::TextButton> ("TAP");
        button->setLookAndFeel (&fixture.lookAndFeel);
        button->setSize (92, 24);
        sheet.add (c.caption, 92, 24, [button, &fixture, hover = c.hover, down = c.down] (juce::Graphics& g) {
            fixture.lookAndFeel.drawButtonBackground (g, *button, {}, hover, down);
            fixture.lookAndFeel.drawButtonText (g, *button, hover, down);
        });
    }
    sheet.add ("combo box", 120, 26, make<juce::ComboBox> (fixture, 120, 26, [] (juce::ComboBox& c) {
                   c.addItemList ({ "Quarter", "8th" }, 1);
                   c.setSelectedId (1, juce::dontSendNotification);
               }));
    // Configured through its ComboBox base. Its only item is the chosen one.
    for (const auto& choice : { "1x", "4x" })
        sheet.add ("Oversample " + juce::String (choice), 44, 18,
                   make<VelbriChoiceBox> (fixture, 44, 18, [choice] (juce::ComboBox& c) {
                       c.addItemList ({ choice }, 1);
                       c.setSelectedId (1, juce::dontSendNotification);
                   }));
}

void addSliderRows (Sheet& sheet, Fixture& fixture)
{
    sheet.row ("slider", "Faders (76 x 416 with text box) and knobs (46 x 46)");
    struct FaderCase
    {
        const char* caption;
        double lo, hi, value;
    };
    // Each fader is set to a 0.1 step, with the value shown in the text box below it.
    for (const auto& c : { FaderCase { "-24 to 24 at +9", -24, 24, 9 }, FaderCase { "-24 to 24 at -12", -24, 24, -12 },
                           FaderCase { "-24 to 24 at 0", -24, 24, 0 }, FaderCase { "0 to 100 at 70", 0, 100, 70 },
                           FaderCase { "0 to 100 at 0", 0, 100, 0 } })
        sheet.add (c.caption, 76, 416, make<juce::Slider> (fixture, 76, 416, [c] (juce::Slider& s) {
                       s.setSliderStyle (juce::Slider::LinearVertical);
                       s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 18);
                       s.setRange (c.lo, c.hi, 0.1);
                       s.setValue (c.value, juce::dontSendNotification);
                   }));
    for (const double value : { 0.0, 0.35, 0.5, 1.0 })
        sheet.add ("knob " + juce::String (value), 46, 46, make<juce::Slider> (fixture, 46, 46, [value] (auto& s) {
                       s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                       s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                       s.setRange (0.0, 1.0);
                       s.setValue (value, juce::dontSendNotification);
                   }));
}

// These are static look-and-feel routines drawn straight into the cell, with no component or
// Fixture involved.
void addFaceplateRow (Sheet& sheet)
{
    sheet.row ("faceplate", "Faceplate routines: plate, rails, screws, plain and accented panels");
    sheet.add ("plate, rails and screws", 300, 160, [] (juce::Graphics& g) {
        // Inset 8 px horizontally so the rails drawn at the plate's edges stay visible.
        const juce::Rectangle<float> r (8.0f, 0.0f, 284.0f, 160.0f);
        VelbriLookAndFeel::drawFaceplate (g, r, 14.0f);
        VelbriLookAndFeel::drawSideRails (g, r);
        VelbriLookAndFeel::drawScrews (g, r, 12.0f);
    });
    sheet.add ("panels off and on", 300, 160, [] (juce::Graphics& g) {
        VelbriLookAndFeel::drawFaceplate (g, { 0.0f, 0.0f, 300.0f, 160.0f }, 14.0f);
        VelbriLookAndFeel::drawPanel (g, { 16.0f, 16.0f, 124.0f, 128.0f }, false, 8.0f);
        VelbriLookAndFeel::drawPanel (g, { 160.0f, 16.0f, 124.0f, 128.0f }, true, 8.0f);
    });
}

// Rows appear on the sheet in the order of these calls: LEDs, buttons, meters, sliders, faceplate.
Sheet buildSheet (Fixture& fixture)
{
    Sheet sheet;
    addLedRows (sheet, fixture);
    addButtonRows (sheet, fixture);
    addMeterRows (sheet, fixture);
    addSliderRows (sheet, fixture);
    addFaceplateRow (sheet);
    return sheet;
}
} // namespace

juce::Image renderStateSheet()
{
    // The Fixture is declared first, so the temporary Sheet and every component it holds are
    // destroyed before the look and feel they use.
    Fixture fixture;
    return buildSheet (fixture).render();
}

std::vector<std::pair<juce::String, juce::Image>> renderEachWidget()
{
    Fixture fixture;
    return buildSheet (fixture).renderEach();
}
