/*
 * Checks the global settings page against the settings file in a per-test user home. Each test
 * writes or leaves out the XML file, opens a GlobalSettingsComponent on a Processor, and reads
 * back what the combo boxes, slider and toggles show. It then checks what save() writes and what
 * reaches the shared globalSettings record. Helpers find children by component name, gather the
 * shown values into a Shown record, read permission bits, and click buttons while briefly running
 * the message loop so queued callbacks are delivered.
 */
#include "TestSupport.h"
#include "gui/editor/EditorTestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "engine/UserFolders.h"
#include "gui/editor/GlobalSettingsComponent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Searches only the page's direct children, and the first child with both the name and the dynamic
// type wins. If there is no match, it records a gtest failure and throws, so the caller never gets
// a reference to nothing; the exception ends the test body.
template <typename Type>
Type& child (juce::Component& page, const juce::String& name)
{
    for (auto* c : page.getChildren())
        if (c->getName() == name)
            if (auto* typed = dynamic_cast<Type*> (c))
                return *typed;
    ADD_FAILURE() << "no child " << name;
    throw std::runtime_error ("missing child");
}

// The order here is the order of Shown::toggles and of the loop in shownBy, and the failure
// messages index into it.
const juce::StringArray toggleNames { "toggleButtonDisableParams", "toggleButtonTooltips",
                                      "toggleButtonInstanceLabelUsesStandardFont", "toggleButtonUseOpenGL" };

// Combo boxes are recorded by their shown text, not their id, so a box with no selected item reads
// as an empty string.
struct Shown
{
    juce::String knobMode;
    double sensitivity;
    juce::String refreshRate;
    bool toggles[4]; // in the order of toggleNames
};

Shown shownBy (GlobalSettingsComponent& page)
{
    // Value-initialised, so all four toggles start false before they are read.
    Shown s {};
    s.knobMode = child<juce::ComboBox> (page, "comboboxKnobMode").getText();
    s.sensitivity = child<juce::Slider> (page, "sliderSetKnobSensitivity").getValue();
    s.refreshRate = child<juce::ComboBox> (page, "comboboxNeedleRefreshRate").getText();
    for (int i = 0; i < 4; ++i)
        s.toggles[i] = child<juce::ToggleButton> (page, toggleNames[i]).getToggleState();
    return s;
}

unsigned modeOf (const juce::File& file)
{
    // Value-initialised: if stat fails, for example on a missing path, st_mode stays zero and the
    // function returns 0.
    struct stat info
    {
    };
    stat (file.getFullPathName().toRawUTF8(), &info);
    // Keeps only the nine permission bits, so 0444 compares directly with what chmod set.
    return (unsigned) info.st_mode & 0777u;
}

void click (juce::Button& button)
{
    // JUCE delivers triggerClick through the message queue, so the short loop afterwards is what
    // actually runs onClick before the caller checks its effects.
    button.triggerClick();
    qarn::test::runMessageLoopFor (5);
}

struct GlobalSettingsPage : public ::testing::Test
{
    // Members initialise in declaration order, so the scoped home is in place before the Processor
    // is built and before the settings file path is resolved.
    qarn::test::ScopedUserHome home;
    Processor processor;
    juce::File file = UserFolders::settingsXmlFile();

    std::unique_ptr<GlobalSettingsComponent> open()
    {
        // Each call builds a fresh page, which reads the file as it stands at that moment.
        auto page = std::make_unique<GlobalSettingsComponent> (&processor);
        qarn::test::runMessageLoopFor (5); // the asynchronous selections
        return page;
    }

    void writeFile (const juce::String& attributes)
    {
        // The folder may not exist yet in a fresh home. The attributes go into the root element
        // verbatim, e.g. "setKnobMode=\"1\"" yields <OrvandellQARNSettings setKnobMode="1"/>.
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvandellQARNSettings " + attributes
                              + "/>\n");
    }
};
} // namespace

TEST_F (GlobalSettingsPage, WithoutAFileShowsTheDefaultsAndSavesThemInOrder)
{
    // With no file, the page shows vertical, 1.0, fast and all toggles off; the first save writes
    // exactly these seven values.
    ASSERT_FALSE (file.exists());
    auto page = open();
    const auto shown = shownBy (*page);
    EXPECT_EQ (shown.knobMode, "vertical");
    EXPECT_DOUBLE_EQ (shown.sensitivity, 1.0);
    EXPECT_EQ (shown.refreshRate, "fast");
    for (const auto on : shown.toggles)
        EXPECT_FALSE (on);

    // The shared record differs from the file about to be written, so the reload shows.
    processor.globalSettings->needleRefreshRate = needleRefreshSlow;
    processor.globalSettings->knobSensitivity = 0.5f;
    processor.globalSettings->tooltips = true;

    // Saving through the button, not save(), also covers the button's wiring.
    click (child<juce::TextButton> (*page, "buttonSetSave"));

    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    // The written header uses CRLF line endings with a blank line before the root element, so the
    // check is on the exact text.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrvandellQARNSettings ")) << text;
    EXPECT_TRUE (text.endsWith ("/>\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const juce::StringArray names { "setKnobMode",       "setKnobSensitivity",
                                    "needleRefreshRate", "disableParamsIfHiddenOnGUI",
                                    "setTooltips",       "instanceLabelUsesStandardFont",
                                    "useOpenGL" };
    // Value "1" for needleRefreshRate is the index of "fast" and "0" for setKnobMode the index of
    // "vertical", the same indices the file cases below read.
    const juce::StringArray values { "0", "1.0", "1", "0", "0", "0", "0" };
    ASSERT_EQ (xml->getNumAttributes(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), names[i]);
        EXPECT_EQ (xml->getAttributeValue (i), values[i]) << names[i];
    }

    // The record now holds the saved values rather than the slow, 0.5 and tooltips set above,
    // which shows that a successful save reloads the record.
    const auto& g = *processor.globalSettings;
    EXPECT_EQ (g.needleRefreshRate.load(), needleRefreshFast);
    EXPECT_EQ (g.knobSensitivity.load(), 1.0f);
    EXPECT_FALSE (g.tooltips.load());
    EXPECT_EQ (g.knobMode.load(), knobModeVertical);
}

TEST_F (GlobalSettingsPage, ShowsWhatTheFileHolds)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        Shown shown;
    };
    // Each case holds raw attributes and the expected display. When a file exists but lacks a key,
    // sensitivity shows 0.3 and the rate shows "lightning". A sensitivity of 2.5 shows as 1.8, and
    // indices 5 and -2 with no item show empty text.
    const Case cases[] {
        { "everything set",
          "setKnobMode=\"2\" setKnobSensitivity=\"0.55\" needleRefreshRate=\"3\" disableParamsIfHiddenOnGUI=\"1\" "
          "setTooltips=\"1\" instanceLabelUsesStandardFont=\"1\" useOpenGL=\"1\"",
          { "vert. & hor.", 0.55, "slow", { true, true, true, true } } },
        { "horizontal, normal",
          "setKnobMode=\"1\" setKnobSensitivity=\"1.2\" needleRefreshRate=\"2\"",
          { "horizontal", 1.2, "normal", { false, false, false, false } } },
        { "no refresh rate and no sensitivity",
          "setKnobMode=\"0\" setTooltips=\"1\"",
          { "vertical", 0.3, "lightning", { false, true, false, false } } },
        { "sensitivity beyond the range",
          "setKnobSensitivity=\"2.5\" needleRefreshRate=\"1\"",
          { "vertical", 1.8, "fast", { false, false, false, false } } },
        { "indices without an item",
          "setKnobMode=\"5\" setKnobSensitivity=\"1\" needleRefreshRate=\"-2\"",
          { "", 1.0, "", { false, false, false, false } } },
        { "only the optional switches",
          "instanceLabelUsesStandardFont=\"1\" useOpenGL=\"0\"",
          { "vertical", 0.3, "lightning", { false, false, true, false } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case overwrites the whole file, so nothing carries over from the previous case.
        writeFile (c.attributes);
        auto page = open();
        const auto shown = shownBy (*page);
        EXPECT_EQ (shown.knobMode, c.shown.knobMode);
        EXPECT_NEAR (shown.sensitivity, c.shown.sensitivity, 1e-6);
        EXPECT_EQ (shown.refreshRate, c.shown.refreshRate);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (shown.toggles[i], c.shown.toggles[i]) << toggleNames[i];
    }

    // A file that does not parse leaves the defaults.
    file.replaceWithText ("<OrvandellQARNSettings setKnobMode=\"2\"");
    // An unterminated root element fails to parse, and the page shows the same values as with no
    // file at all.
    const auto shown = shownBy (*open());
    EXPECT_EQ (shown.knobMode, "vertical");
    EXPECT_EQ (shown.refreshRate, "fast");
}

TEST_F (GlobalSettingsPage, AnEmptyBoxIsSavedAsMinusOneAndTheRecordClampsIt)
{
    // Knob mode 5 has no item, so the box is empty when saved.
    writeFile ("setKnobMode=\"5\" setKnobSensitivity=\"1\" needleRefreshRate=\"3\"");
    auto page = open();
    ASSERT_TRUE (page->save());
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    // The empty box is written as -1, while the record reloaded from it falls back to vertical;
    // rate 3 round-trips and maps to slow.
    EXPECT_EQ (xml->getStringAttribute ("setKnobMode"), "-1");
    EXPECT_EQ (xml->getStringAttribute ("needleRefreshRate"), "3");
    EXPECT_EQ (processor.globalSettings->knobMode.load(), knobModeVertical);
    EXPECT_EQ (processor.globalSettings->needleRefreshRate.load(), needleRefreshSlow);
}

TEST_F (GlobalSettingsPage, ChoicesAreSavedAndReachEveryInstance)
{
    // A second Processor shares the same globalSettings record, so a save made through one
    // instance's page must show up here.
    Processor other;
    auto page = open();
    // Item ids are index + 1: id 2 is knob mode 1 (horizontal) and id 4 is refresh rate 3 (slow),
    // as the getPreferences checks confirm.
    child<juce::ComboBox> (*page, "comboboxKnobMode").setSelectedId (2, juce::sendNotificationSync);
    child<juce::Slider> (*page, "sliderSetKnobSensitivity").setValue (1.5, juce::sendNotificationSync);
    child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").setSelectedId (4, juce::sendNotificationSync);
    // Every toggle starts off under the empty home, so one click turns each on.
    for (const auto& name : toggleNames)
        click (child<juce::ToggleButton> (*page, name));

    EXPECT_EQ (page->getPreferences().knobMode, 1);
    EXPECT_EQ (page->getPreferences().refreshRate, 3);
    EXPECT_FLOAT_EQ (page->getPreferences().sensitivity, 1.5f);
    EXPECT_TRUE (page->getPreferences().useOpenGL);

    ASSERT_TRUE (page->save());
    const auto& g = *other.globalSettings;
    EXPECT_EQ (g.knobMode.load(), knobModeHorizontal);
    EXPECT_FLOAT_EQ (g.knobSensitivity.load(), 1.5f);
    EXPECT_EQ (g.needleRefreshRate.load(), needleRefreshSlow);
    EXPECT_TRUE (g.tooltips.load());
    EXPECT_TRUE (g.useOpenGL.load());
    EXPECT_TRUE (g.disableParamsIfHiddenOnGUI.load());
    EXPECT_TRUE (g.instanceLabelUsesStandardFont.load());

    // The next page starts from the file.
    const auto shown = shownBy (*open());
    EXPECT_EQ (shown.knobMode, "horizontal");
    EXPECT_EQ (shown.refreshRate, "slow");
    EXPECT_DOUBLE_EQ (shown.sensitivity, 1.5);
}

TEST_F (GlobalSettingsPage, LeavingWithoutSavingChangesNoFile)
{
    writeFile ("setKnobMode=\"1\" setKnobSensitivity=\"1\" needleRefreshRate=\"2\"");
    const auto before = file.loadFileAsString();
    const auto rateBefore = processor.globalSettings->needleRefreshRate.load();
    {
        auto page = open();
        child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").setSelectedId (4, juce::sendNotificationSync);
        click (child<juce::ToggleButton> (*page, "toggleButtonTooltips"));
    }
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (processor.globalSettings->needleRefreshRate.load(), rateBefore);
}

TEST_F (GlobalSettingsPage, AReadOnlyFileIsReplacedAndStaysReadOnly)
{
    writeFile ("setKnobMode=\"1\"");
    const auto folder = file.getParentDirectory();
    // The file becomes read-only for everyone, but the folder stays writable, so save can replace
    // the file rather than write into it.
    chmod (file.getFullPathName().toRawUTF8(), 0444);
    const auto folderMode = modeOf (folder);

    auto page = open();
    child<juce::ComboBox> (*page, "comboboxKnobMode").setSelectedId (3, juce::sendNotificationSync);
    // Selected id 3 is knob mode 2, saved as "2" and loaded into the record as knobModeBoth.
    ASSERT_TRUE (page->save());

    EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("setKnobMode"), "2");
    EXPECT_EQ (modeOf (file), 0444u);
    EXPECT_EQ (modeOf (folder), folderMode);
    // The folder holds only the settings file afterwards, so any file used while replacing it is
    // gone.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // no temporary file left
    EXPECT_EQ (processor.globalSettings->knobMode.load(), knobModeBoth);
}

TEST_F (GlobalSettingsPage, AFolderMadeForTheFileIsNotWritableByOthers)
{
    ASSERT_FALSE (file.getParentDirectory().exists());
    auto page = open();
    ASSERT_TRUE (page->save());
    // 022 masks group and other write bits; both the new file and the folder that save created
    // must have them clear.
    EXPECT_EQ (modeOf (file) & 022u, 0u);
    EXPECT_EQ (modeOf (file.getParentDirectory()) & 022u, 0u);
}

TEST_F (GlobalSettingsPage, AWriteThatCannotSucceedKeepsTheChoicesAndTheRecord)
{
    // A folder where the file should be: no write can succeed, whoever runs the test.
    file.createDirectory();
    // Set beforehand so the checks after the failed save can tell whether the record was reloaded.
    processor.globalSettings->knobMode = knobModeBoth;

    auto page = open();
    child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").setSelectedId (4, juce::sendNotificationSync);
    // The settings path is a directory, so the save reports false and leaves it a directory.
    EXPECT_FALSE (page->save());

    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (processor.globalSettings->knobMode.load(), knobModeBoth); // no reload over the choices
    EXPECT_EQ (child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").getText(), "slow");
}

TEST_F (GlobalSettingsPage, DrawsEveryLabelAndKeepsTheCreditsOurOwn)
{
    // A fully populated file makes the page draw every label in its set state.
    writeFile (
        "setKnobMode=\"2\" setKnobSensitivity=\"0.7\" needleRefreshRate=\"3\" setTooltips=\"1\" useOpenGL=\"1\"");
    auto page = open();
    EXPECT_EQ (page->getWidth(), 500);
    EXPECT_EQ (page->getHeight(), 590);
    EXPECT_EQ (child<juce::Label> (*page, "Model label").getText(), "QARN");
    EXPECT_EQ (child<juce::Label> (*page, "Version label").getText(), "2.6.0");
    EXPECT_FALSE (child<juce::Label> (*page, "DSP label").getText().isEmpty());
    EXPECT_FALSE (child<juce::Label> (*page, "GUI label").getText().isEmpty());
    EXPECT_EQ (child<juce::TextButton> (*page, "buttonSetSave").getBounds(), juce::Rectangle<int> (299, 535, 97, 39));
    EXPECT_EQ (child<juce::HyperlinkButton> (*page, "linkButton").getBounds(), juce::Rectangle<int> (4, 547, 187, 31));

    // The page is rendered at 1x and 2x for inspection; only the 1x image is sampled below.
    const auto image = qarn::test::renderComponent (*page, 1.0f);
    qarn::test::writeTestImage (image, "global-settings-page");
    qarn::test::writeTestImage (qarn::test::renderComponent (*page, 2.0f), "global-settings-page-200");

    // Header bar, column divider and its dark piece in the header, separators.
    EXPECT_EQ (image.getPixelAt (100, 2), juce::Colour (0xffcfcfcf));
    EXPECT_EQ (image.getPixelAt (194, 300), juce::Colour (0xffcfcfcf));
    EXPECT_EQ (image.getPixelAt (195, 14), juce::Colour (0xff2e2e2e));
    EXPECT_EQ (image.getPixelAt (250, 190), juce::Colour (0xffe6e6e6));
    EXPECT_EQ (image.getPixelAt (250, 191), juce::Colour (0xff000000));
}

TEST_F (GlobalSettingsPage, SlowSavedReachesAnOpenEditorAtItsNextSlowTickAndOpenGLOnlyTheNextEditor)
{
    qarn::test::OwnedEditor editor (processor);
    // A fresh home gives the "fast" rate, so the editor's timer starts at 45 ms and OpenGL is off.
    ASSERT_EQ (editor->getTimerInterval(), 45); // "fast"
    ASSERT_EQ (editor->getOpenGLContext().getTargetComponent(), nullptr);

    auto page = open();
    child<juce::ComboBox> (*page, "comboboxNeedleRefreshRate").setSelectedId (4, juce::sendNotificationSync);
    click (child<juce::ToggleButton> (*page, "toggleButtonUseOpenGL"));
    // Saves both a slow rate and OpenGL on, then checks how each one reaches editors.
    ASSERT_TRUE (page->save());

    EXPECT_EQ (editor->getTimerInterval(), 45); // not before its slow tick
    // The editor picks up the saved rate only on its slow tick, which takes three timer callbacks.
    qarn::test::runSlowTick (*editor);
    EXPECT_EQ (editor->getTimerInterval(), 62); // 16 Hz
    // OpenGL is not taken up by an editor that already exists.
    EXPECT_EQ (editor->getOpenGLContext().getTargetComponent(), nullptr);

    // The next editor takes OpenGL up; it is only attached here, never shown (no display).
    Processor other;
    qarn::test::OwnedEditor next (other);
    // A new editor reads the saved record when it is built, so it attaches OpenGL to itself and
    // starts at the slow interval.
    EXPECT_EQ (next->getOpenGLContext().getTargetComponent(), next.editor.get());
    EXPECT_EQ (next->getTimerInterval(), 62);
}
