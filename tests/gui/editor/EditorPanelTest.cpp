#include "engine/Processor.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/Editor.h"
#include "gui/editor/MainComponent.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// An editor as the processor makes it, handed back to the processor at the end.
struct EditorFixture : public ::testing::Test
{
    Processor processor;
    std::unique_ptr<Editor> editor;

    void open()
    {
        editor = std::make_unique<Editor> (processor);
        editor->setVisible (true); // JUCE drops the repaints of an invisible component
    }

    ~EditorFixture() override
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void setSetting (int index, bool on) { processor.settingParams[(size_t) index]->setPlainValue (on ? 1.0f : 0.0f); }

    // One slow period of the editor and one tick of the panel, as the message loop would run them.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
        editor->getMainPanel().timerCallback();
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
    }
};
} // namespace

// Moving needles repaint the needles only: never the panel, its background or a knob.
TEST_F (EditorFixture, NeedleTicksRepaintNeitherPanelNorBackgroundNorKnobs)
{
    setSetting (Setting::ShowDualMeters, true);
    processor.skin = 1;
    open();
    settle();

    auto& panel = editor->getMainPanel();
    auto& panelCounter = qarn::test::installRepaintCounter (panel);
    auto& backgroundCounter = qarn::test::installRepaintCounter (*panel.background);
    std::vector<qarn::test::RepaintCounter*> knobs;
    for (auto& knob : panel.trimKnobs)
        knobs.push_back (&qarn::test::installRepaintCounter (*knob->knob));
    auto& editorCounter = qarn::test::installRepaintCounter (*editor);
    panelCounter.reset();
    backgroundCounter.reset();
    editorCounter.reset();
    for (auto* k : knobs)
        k->reset();

    for (int tick = 0; tick < 100; ++tick)
    {
        const double v = 0.5 + 0.4 * std::sin (tick * 0.3);
        processor.needlePosition[0] = v;
        processor.needlePosition[1] = 1.0 - v;
        editor->timerCallback();
        // Whatever the meter timer feeds, every layer beneath the panel redraws as a moving needle does.
        for (auto* child : editor->getChildren())
            if (child != &panel)
                child->repaint();
    }

    EXPECT_GE (editorCounter.requests, 100) << "the layers beneath did repaint";
    EXPECT_EQ (panelCounter.requests, 0);
    EXPECT_EQ (backgroundCounter.requests, 0);
    for (auto* k : knobs)
        EXPECT_EQ (k->requests, 0);
}

// The editor in every skin, in the single, dual and meters-only views, at "100%" and "200%".
TEST_F (EditorFixture, SheetOfEverySkinViewAndSize)
{
    open();
    struct View
    {
        const char* name;
        bool dual, metersOnly;
    };
    const View views[] = { { "single", false, false }, { "dual", true, false }, { "meters-only", true, true } };

    for (const int size : { 2, 5 })
    {
        qarn::test::ContactSheet sheet (3);
        processor.guiSize = size;
        std::map<juce::String, juce::Image> previousSkin;
        for (int skin = 0; skin < 8; ++skin)
            for (const auto& v : views)
            {
                SCOPED_TRACE (testing::Message() << "size " << size << " skin " << skin << " " << v.name);
                processor.skin = skin;
                setSetting (Setting::ShowDualMeters, v.dual);
                setSetting (Setting::ShowMetersOnly, v.metersOnly);
                setSetting (Setting::ShowMeterValues, true);
                setSetting (Setting::ShowInstanceLabel, skin % 3 == 0);
                // Skin 6 shows the longest label a state holds.
                processor.instanceLabel =
                    skin == 6 ? juce::String::repeatedString ("Bus 6 = 'drums' & <room> ", 11).substring (0, 256)
                              : "Bus " + juce::String (skin + 1);
                processor.needlePosition[0] = 0.55;
                processor.needlePosition[1] = 0.7;
                settle();
                qarn::test::runMessageLoopFor (150); // the widgets' own 100 ms pulls
                const auto image = qarn::test::renderComponent (*editor);
                // The needles are drawn where they sit.
                EXPECT_GT (qarn::test::pixelsDrawnBy (*editor, editor->mainNeedle (0)), 20);
                if (v.dual)
                {
                    EXPECT_GT (qarn::test::pixelsDrawnBy (*editor, editor->mainNeedle (1)), 20);
                }
                // Every skin draws the editor anew (against the last skin of this view and label).
                const auto key = juce::String (v.name) + (skin % 3 == 0 ? " label" : "");
                if (auto before = previousSkin.find (key); before != previousSkin.end())
                {
                    EXPECT_GT (qarn::test::differingPixels (image, before->second),
                               image.getWidth() * image.getHeight() / 5);
                }
                previousSkin[key] = image;
                sheet.add (image, juce::String (skin) + " " + v.name);
                if (size == 5)
                    qarn::test::writeTestImage (image, "editor-200-skin" + juce::String (skin) + "-" + v.name);
            }
        EXPECT_TRUE (sheet.write (size == 2 ? "editor-sheet-100" : "editor-sheet-200").existsAsFile());
    }
}
