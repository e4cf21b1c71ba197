/*
 * Tests how PresetBrowserComponent drives a Processor: building the preset menu, acting on menu
 * results, stepping with the arrow buttons, saving to and loading from chosen files, and saving or
 * resetting the default state. Each test starts from its own empty user folder. The helpers write
 * small preset documents into that folder, read the menu back through JUCE's MenuItemIterator, and
 * compare state with documentOf or StateSnapshot. presetMenu is read only after buildPresetMenu or
 * a save has filled it. User presets get menu ids that follow the eight factory ones.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "state/StateTestSupport.h"

#include "engine/Processor.h"
#include "engine/UserFolders.h"
#include "gui/editor/PresetBrowserComponent.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qarn::test;

namespace
{
// The factory presets in menu order, with their groups.
const char* const factoryNames[] { "Standard VU", "PPM Type I - DIN", "Standard RMS-Meter", "RMS-Meter +3dB (AES-17)",
                                   "K-12 Meter",  "K-14 Meter",       "K-20 Meter",         "Subtle Widening" };

// The folder under the test's config home that the processor scans for user presets; files written
// here after a browser exists appear on the next buildPresetMenu.
juce::File userPresetFolder (const ScopedUserHome& home)
{
    return home.configHome().getChildFile ("Orvandell/QARN/UserPresets");
}

// Writes a minimal preset document whose only parameter is TrimL at -7.5, so a load can be told
// apart from no load by reading trimL. The tag argument lets tests write documents that belong to
// other plug-ins. Because ASSERT_TRUE in a helper returns only from the helper, the calling test
// records the failure and keeps running.
void writePreset (const juce::File& file, const juce::String& presetName, const char* tag = "OrvandellQARN",
                  const juce::String& extra = {})
{
    // Creating the parent first lets callers write into a folder that does not exist yet; JUCE
    // reports success when the folder is already there.
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + juce::String (tag)
                                       + " presetname=\"" + presetName + "\" TrimL=\"-7.5\" " + extra + "/>\r\n"));
}

// The state as a preset document, without the name.
juce::String documentOf (Processor& p)
{
    // Root is the processor's own state tag, so the document has the same form as a saved preset.
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    // Without the name, two documents differ only through parameters. In the stepping test this
    // means a load is detected by trimL moving from 5.0, not by the name changing.
    xml.removeAttribute ("presetname");
    return xml.toString();
}

// Every file under a folder, as paths.
juce::StringArray listing (const juce::File& folder)
{
    juce::StringArray paths;
    // Recursive, and symlinks are not followed, so a link inside the home cannot pull files from
    // outside it into the listing.
    for (const auto& f :
         folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        paths.add (f.getFullPathName());
    // Sorted so that two listings of the same files compare equal whatever order the file system
    // returns them in.
    paths.sort (false);
    return paths;
}

// Top level of the file system root only; comparing it before and after a save catches files
// written outside the test home, for example through an empty File.
juce::StringArray rootListing()
{
    juce::StringArray paths;
    for (const auto& f : juce::File ("/").findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        paths.add (f.getFullPathName());
    paths.sort (false);
    return paths;
}

// One item of a sub-menu: its id, its text and whether it can be chosen.
struct MenuEntry
{
    int id;
    juce::String text;
    bool enabled;
};

// The items of a sub-menu of the preset menu by its name; nullopt when there is no such sub-menu.
std::optional<std::vector<MenuEntry>> subMenu (const juce::PopupMenu& menu, const juce::String& name,
                                               bool* enabled = nullptr)
{
    // Only top-level items are searched, and the first sub-menu with a matching text wins;
    // separators and plain actions are skipped because they have no sub-menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr || item.text != name)
            continue;
        // Reports the enabled state of the group's own item, which is how an empty USER group
        // shows as disabled.
        if (enabled != nullptr)
            *enabled = item.isEnabled;
        std::vector<MenuEntry> entries;
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
            entries.push_back ({ sub.getItem().itemID, sub.getItem().text, sub.getItem().isEnabled });
        return entries;
    }
    // Kept apart from an empty vector, so a test can tell a missing group from a present but empty
    // one.
    return std::nullopt;
}

void click (juce::Button& button)
{
    // triggerClick is handled asynchronously in JUCE, so the message loop must turn before the
    // click's effects can be checked.
    button.triggerClick();
    runMessageLoopFor (20);
}
} // namespace

// Each test of these suites has its own empty user folder, `home`.
using PresetBrowserMenu = qarn::test::WithOwnUserHome;
using PresetBrowserSave = qarn::test::WithOwnUserHome;
using PresetBrowserDefaults = qarn::test::WithOwnUserHome;
using PresetBrowserLoad = qarn::test::WithOwnUserHome;

//==============================================================================
TEST_F (PresetBrowserMenu, HoldsTheActionsAndTheFactoryPresetsInTheirGroups)
{
    Processor processor;
    PresetBrowserComponent browser (processor);
    // presetMenu is filled only here; reading it before this call would see no items.
    browser.buildPresetMenu();

    // The top level, in order.
    std::vector<std::pair<juce::String, int>> top;
    for (juce::PopupMenu::MenuItemIterator it (browser.presetMenu); it.next();)
        top.emplace_back (it.getItem().isSeparator ? "-" : it.getItem().text, it.getItem().itemID);
    const std::vector<std::pair<juce::String, int>> expectedTop { { "load", 0 },
                                                                  { "save", 0 },
                                                                  { "-", 0 },
                                                                  { "copy to clipboard", -15 },
                                                                  { "paste from clipboard", -16 },
                                                                  { "-", 0 },
                                                                  { "Presets", 0 },
                                                                  { "Metering", 0 },
                                                                  { "Mixing", 0 },
                                                                  { "USER", 0 } };
    EXPECT_EQ (top, expectedTop);

    // The action ids are -10, -11, -13 and -14. The unused -12 is checked in the dismissal test as
    // an id that does nothing.
    const auto load = subMenu (browser.presetMenu, "load");
    const auto save = subMenu (browser.presetMenu, "save");
    ASSERT_TRUE (load && save);
    ASSERT_EQ (load->size(), 2u);
    ASSERT_EQ (save->size(), 2u);
    EXPECT_EQ ((*load)[0].id, -10);
    EXPECT_EQ ((*load)[0].text, "from file...");
    EXPECT_EQ ((*load)[1].id, -11);
    EXPECT_EQ ((*load)[1].text, "reset to default");
    EXPECT_EQ ((*save)[0].id, -13);
    EXPECT_EQ ((*save)[0].text, "save to file");
    EXPECT_EQ ((*save)[1].id, -14);
    EXPECT_EQ ((*save)[1].text, "save as default");

    const auto metering = subMenu (browser.presetMenu, "Metering");
    const auto mixing = subMenu (browser.presetMenu, "Mixing");
    ASSERT_TRUE (metering && mixing);
    ASSERT_EQ (metering->size(), 7u);
    // Factory ids are list index plus one: id 3 is factoryNames[2] and sets lastPresetNumber to 2,
    // as the next test confirms.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ ((*metering)[static_cast<size_t> (i)].id, i + 1);
        EXPECT_EQ ((*metering)[static_cast<size_t> (i)].text, factoryNames[i]);
    }
    ASSERT_EQ (mixing->size(), 1u);
    EXPECT_EQ ((*mixing)[0].id, 8);
    EXPECT_EQ ((*mixing)[0].text, factoryNames[7]);

    // No user presets: the group is there, empty and disabled.
    bool userEnabled = true;
    // Starts true so the check proves the helper actually wrote false.
    const auto user = subMenu (browser.presetMenu, "USER", &userEnabled);
    ASSERT_TRUE (user);
    EXPECT_TRUE (user->empty());
    EXPECT_FALSE (userEnabled);
}

TEST_F (PresetBrowserMenu, ListsUserPresetsFromId9InTheStoresOrderAndRescansOnEachBuild)
{
    Processor processor;
    PresetBrowserComponent browser (processor);

    const auto folder = userPresetFolder (home);
    writePreset (folder.getChildFile ("zeta.xml"), "zeta inside");
    writePreset (folder.getChildFile ("Alpha.xml"), "Alpha inside");
    // A non-.xml file in the folder is not expected in the menu, which should list two entries.
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("not a preset"));

    // Added on disk after the browser was made: the next build finds them.
    browser.buildPresetMenu();
    bool userEnabled = false;
    const auto user = subMenu (browser.presetMenu, "USER", &userEnabled);
    ASSERT_TRUE (user);
    EXPECT_TRUE (userEnabled);
    ASSERT_EQ (user->size(), 2u);
    ASSERT_EQ (processor.userPresetNames.size(), 2);
    // Compared with userPresetNames rather than fixed strings, so the test follows the store's
    // ordering of "zeta" and "Alpha". Ids start at 9, after the eight factory presets.
    for (size_t j = 0; j < 2; ++j)
    {
        EXPECT_EQ ((*user)[j].id, static_cast<int> (j) + 9);
        EXPECT_EQ ((*user)[j].text, processor.userPresetNames[static_cast<int> (j)]);
        EXPECT_TRUE ((*user)[j].enabled);
    }

    // Choosing id 10 loads the second entry of the list, by its document's name.
    browser.handlePresetMenuResult (10);
    EXPECT_EQ (processor.lastPresetNumber, 9);
    EXPECT_EQ (processor.presetName, processor.userPresetNames[1] + " inside");
    EXPECT_EQ (browser.presetButton.getButtonText(), processor.presetName);
    // The TrimL written by writePreset confirms that parameters were loaded, not only the name.
    EXPECT_FLOAT_EQ (processor.trimL->get(), -7.5f);

    // A factory preset by its id.
    browser.handlePresetMenuResult (3);
    EXPECT_EQ (processor.lastPresetNumber, 2);
    EXPECT_EQ (processor.presetName, factoryNames[2]);

    // Deleted on disk: gone from the next menu, and the group is disabled again.
    folder.deleteRecursively();
    browser.buildPresetMenu();
    const auto none = subMenu (browser.presetMenu, "USER", &userEnabled);
    ASSERT_TRUE (none);
    EXPECT_TRUE (none->empty());
    EXPECT_FALSE (userEnabled);
}

TEST_F (PresetBrowserMenu, DismissedMenuAndUnknownIdsDoNothing)
{
    Processor processor;
    PresetBrowserComponent browser (processor);
    processor.presetName = "Mine";
    processor.lastPresetNumber = 4;
    // Captured after setting a name and a position, so any reset of either would be caught.
    const StateSnapshot before (processor);

    // 0 is a dismissed menu. -1, -12 and -17 are ids next to real actions, 9 is the first user id
    // while there are no user presets, and 1000 and the lowest int lie far outside every range.
    for (int result : { 0, -1, -12, -17, 9, 1000, std::numeric_limits<int>::min() })
    {
        browser.handlePresetMenuResult (result);
        EXPECT_EQ (StateSnapshot (processor), before) << result;
    }
}

//==============================================================================
TEST (PresetBrowserStepping, ArrowsStepWithoutWrapAroundAndNeverReadPastTheList)
{
    struct Case
    {
        const char* what;
        // Eight factory entries, plus one when a user preset file is written.
        int userPresets;    // the list holds 8 + this many entries
        int start;          // lastPresetNumber before the click
        bool next;          // which arrow
        int expectedNumber; // lastPresetNumber after the click
        const char* loaded; // the preset name afterwards; null: nothing was loaded
    };
    // Worked cases: from 3, next gives 4 (factoryNames[4], "K-12 Meter") and previous gives 2.
    // With nine entries the last index is 8. An out-of-range 12 or 9 is clamped to 8; previous
    // then loads that entry, while next only moves the number and loads nothing. A start below -1
    // behaves like -1.
    const Case cases[] {
        { "nothing chosen yet, next", 0, -1, true, 0, "Standard VU" },
        { "nothing chosen yet, previous", 0, -1, false, -1, nullptr },
        { "first entry, previous", 0, 0, false, 0, nullptr },
        { "last entry, next", 0, 7, true, 7, nullptr },
        { "middle, next", 0, 3, true, 4, "K-12 Meter" },
        { "middle, previous", 0, 3, false, 2, "Standard RMS-Meter" },
        { "into the user presets", 1, 7, true, 8, "User one" },
        { "stale 12 of nine, previous", 1, 12, false, 8, "User one" },
        { "stale 12 of nine, next", 1, 12, true, 8, nullptr },
        { "stale 9 of nine, next", 1, 9, true, 8, nullptr },
        { "stale 9 of nine, previous", 1, 9, false, 8, "User one" },
        { "below -1 from old state, next", 0, -5, true, 0, "Standard VU" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh home for each case keeps one case's user preset out of the next case's list.
        ScopedUserHome home;
        if (c.userPresets > 0)
            writePreset (userPresetFolder (home).getChildFile ("one.xml"), "User one");

        Processor processor;
        PresetBrowserComponent browser (processor);
        // The list is scanned when the processor is built, so the user file must exist before this
        // point.
        ASSERT_EQ (processor.presetList.size(), 8 + c.userPresets);

        processor.presetName = "Before";
        // setValueNotifyingHost takes a normalised value, hence convertTo0to1. At 5.0 dB, both a
        // factory preset and the -7.5 user preset change the document.
        processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (5.0f));
        processor.lastPresetNumber = c.start;
        const auto before = documentOf (processor);

        // The cast gives both branches of the conditional the common type juce::Button&.
        click (c.next ? static_cast<juce::Button&> (browser.nextButton) : browser.previousButton);

        EXPECT_EQ (processor.lastPresetNumber, c.expectedNumber);
        if (c.loaded == nullptr)
        {
            EXPECT_EQ (processor.presetName, "Before");
            EXPECT_EQ (documentOf (processor), before);
        }
        else
        {
            EXPECT_EQ (processor.presetName, c.loaded);
            EXPECT_EQ (browser.presetButton.getButtonText(), c.loaded);
            EXPECT_NE (documentOf (processor), before);
        }
    }
}

//==============================================================================
TEST_F (PresetBrowserSave, SavedPresetReadsBackIsListedAndBecomesCurrent)
{
    for (const char* typed : { "My Meter.xml", "My Meter" })
    {
        SCOPED_TRACE (typed);
        // Shadows the fixture's home, so the second case does not find "My Meter.xml" from the
        // first.
        ScopedUserHome caseHome; // a fresh folder for each case
        Processor processor;
        PresetBrowserComponent browser (processor);
        setEverythingOffDefault (processor);
        processor.lastPresetNumber = 2;

        const auto folder = userPresetFolder (caseHome);
        ASSERT_TRUE (folder.createDirectory().wasOk());
        writePreset (folder.getChildFile ("Another.xml"), "Another");
        // Both the typed name with ".xml" and the one without it are expected to end as "My
        // Meter.xml".
        browser.savePresetToChosenFile (folder.getChildFile (typed));

        const auto file = folder.getChildFile ("My Meter.xml");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (processor.presetName, "My Meter");
        EXPECT_EQ (browser.presetButton.getButtonText(), "My Meter");

        // The file holds this state under the new name.
        Processor reader;
        // A separate processor reads the file back; documents are compared without the name, which
        // is checked on its own.
        reader.loadPresetFromFile (file);
        EXPECT_EQ (reader.presetName, "My Meter");
        EXPECT_EQ (documentOf (reader), documentOf (processor));

        // Listed after "Another" and current, so "previous" goes to the one before.
        EXPECT_EQ (processor.userPresetNames, juce::StringArray ({ "Another", "My Meter" }));
        const auto user = subMenu (browser.presetMenu, "USER");
        ASSERT_TRUE (user);
        ASSERT_EQ (user->size(), 2u);
        EXPECT_EQ ((*user)[1].text, "My Meter");
        // Index 9 is 8 factory entries plus the second user preset; previous from there lands on
        // 8, "Another".
        EXPECT_EQ (processor.lastPresetNumber, 9);
        click (browser.previousButton);
        EXPECT_EQ (processor.lastPresetNumber, 8);
        EXPECT_EQ (processor.presetName, "Another");
    }
}

TEST_F (PresetBrowserSave, ANameThatRepeatsAFactoryNameWinsOverIt)
{
    Processor processor;
    PresetBrowserComponent browser (processor);
    ASSERT_TRUE (userPresetFolder (home).createDirectory().wasOk());
    browser.savePresetToChosenFile (userPresetFolder (home).getChildFile ("Standard VU.xml"));
    EXPECT_EQ (processor.presetName, "Standard VU");
    // 8 is the user entry's index, not the factory preset's 0, so the saved file is current even
    // though its name repeats a factory name.
    EXPECT_EQ (processor.lastPresetNumber, 8);
}

TEST_F (PresetBrowserSave, AnotherExtensionIsKeptSoNoOtherFileIsReplaced)
{
    Processor processor;
    PresetBrowserComponent browser (processor);
    const auto folder = userPresetFolder (home);
    writePreset (folder.getChildFile ("Mix v1.xml"), "Mix v1");
    const auto untouched = folder.getChildFile ("Mix v1.xml").loadFileAsString();

    // Here ".2" is not taken as an extension to replace. The file becomes "Mix v1.2.xml", and the
    // existing "Mix v1.xml" must stay byte for byte the same.
    browser.savePresetToChosenFile (folder.getChildFile ("Mix v1.2"));
    EXPECT_TRUE (folder.getChildFile ("Mix v1.2.xml").existsAsFile());
    EXPECT_EQ (folder.getChildFile ("Mix v1.xml").loadFileAsString(), untouched);
    EXPECT_EQ (processor.presetName, "Mix v1.2");
}

// The save dialog asks only about the file it returns; the file written may be another one.
TEST_F (PresetBrowserSave, AsksBeforeReplacingOnlyAFileTheDialogDidNotAskAbout)
{
    const auto folder = userPresetFolder (home);
    writePreset (folder.getChildFile ("Mix.xml"), "Mix");
    writePreset (folder.getChildFile ("Mix v1.xml"), "Mix v1");

    struct Case
    {
        const char* typed;
        const char* written;
        bool asks;
    };
    // The question is needed only when ".xml" was appended and the resulting file already exists.
    // "Mix" becomes the existing "Mix.xml", so it asks. "Mix.xml" was already asked about by the
    // dialog. "Mix v1.2" becomes a file that does not exist.
    const Case cases[] {
        { "Mix", "Mix.xml", true },      // the dialog asked about "Mix", which does not exist
        { "Mix.xml", "Mix.xml", false }, // the dialog already asked
        { "Mix v1", "Mix v1.xml", true },    { "Mix v1.2", "Mix v1.2.xml", false }, // a dot in the name is no extension
        { "New Mix", "New Mix.xml", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto chosen = folder.getChildFile (c.typed);
        // Both functions are static, so the file rules are tested without a processor or a dialog.
        const auto target = PresetBrowserComponent::presetFileForSaving (chosen);
        EXPECT_EQ (target, folder.getChildFile (c.written));
        EXPECT_EQ (PresetBrowserComponent::mustAskBeforeReplacing (chosen, target), c.asks);
    }
}

TEST_F (PresetBrowserSave, CancelledOrFailedSaveChangesNothingAndLeavesNoFile)
{
    struct Case
    {
        const char* what;
        std::function<juce::File (const juce::File& folder)> chosen;
    };
    // The empty File is what a cancelled dialog returns. The other cases make the write fail: a
    // folder in the file's place, a parent that does not exist, and a name that is only an
    // extension.
    const Case cases[] {
        { "cancelled", [] (const juce::File&) { return juce::File(); } },
        { "target is a folder",
          [] (const juce::File& folder)
          {
              const auto target = folder.getChildFile ("Blocked.xml");
              target.createDirectory();
              return target;
          } },
        { "folder is missing", [] (const juce::File& folder) { return folder.getChildFile ("gone/Lost.xml"); } },
        { "only an extension", [] (const juce::File& folder) { return folder.getChildFile (".xml"); } },
    };

    // Listed once, before all cases, so stray files left at the root by any case are caught at the
    // end.
    const auto rootBefore = rootListing();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedUserHome caseHome; // a fresh folder for each case
        const auto folder = userPresetFolder (caseHome);
        ASSERT_TRUE (folder.createDirectory().wasOk());
        writePreset (folder.getChildFile ("Kept.xml"), "Kept");

        Processor processor;
        PresetBrowserComponent browser (processor);
        processor.presetName = "Unsaved";
        processor.lastPresetNumber = 3;
        browser.presetButton.setButtonText ("Unsaved");
        const auto chosen = c.chosen (folder);
        const StateSnapshot before (processor);
        // The whole home is listed, so a temporary or partial file left anywhere under it would
        // show up.
        const auto filesBefore = listing (caseHome.home());

        browser.savePresetToChosenFile (chosen);

        // A failed save keeps the name, the position and the parameters, and the button keeps its
        // text.
        EXPECT_EQ (StateSnapshot (processor), before);
        EXPECT_EQ (browser.presetButton.getButtonText(), "Unsaved");
        EXPECT_EQ (listing (caseHome.home()), filesBefore);
    }
    EXPECT_EQ (rootListing(), rootBefore);
}

//==============================================================================
TEST_F (PresetBrowserDefaults, SaveAsDefaultWritesTheSizeAndResetRestoresIt)
{
    Processor processor;
    PresetBrowserComponent browser (processor);
    processor.presetName = "Working";
    processor.guiSize = 1;
    processor.skin = 6;
    processor.lastPresetNumber = 4;
    // The button follows presetName on a timer, so the test waits for it to show "Working" before
    // saving.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return browser.presetButton.getButtonText() == "Working"; }));

    // Goes through the same result handler the menu uses.
    browser.handlePresetMenuResult (PresetBrowserComponent::saveAsDefaultId);

    // The default file sits in the same config folder as UserPresets.
    const auto file = home.configHome().getChildFile ("Orvandell/QARN/default.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OrvandellQARN");
    // The name is replaced by "DEFAULT" both in the file and in the processor, while the GUI size
    // and skin are saved with it.
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "DEFAULT");
    EXPECT_EQ (xml->getStringAttribute ("GUIsize"), "1");
    EXPECT_EQ (xml->getStringAttribute ("Skin"), "6");
    EXPECT_EQ (processor.presetName, "DEFAULT");
    // The button follows on the next tick (waited for: a loaded machine makes any fixed wait
    // for a 100 ms timer too short now and then).
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser.presetButton.getButtonText() == "DEFAULT"; }));

    // Change everything, then reset.
    processor.guiSize = 4;
    processor.skin = 2;
    processor.presetName = "Other";
    browser.handlePresetMenuResult (PresetBrowserComponent::resetToDefaultId);
    EXPECT_EQ (processor.guiSize, 1);
    EXPECT_EQ (processor.skin, 6);
    EXPECT_EQ (processor.presetName, "DEFAULT");
    // -1 means no entry is chosen, so the next arrow starts at the first factory preset.
    EXPECT_EQ (processor.lastPresetNumber, -1);

    // A new processor starts from it too.
    Processor next;
    EXPECT_EQ (next.guiSize, 1);
    EXPECT_EQ (next.skin, 6);
}

TEST_F (PresetBrowserDefaults, FailedSaveAsDefaultKeepsNameAndState)
{
    // A folder in the default file's place makes the write fail.
    const auto blocked = home.configHome().getChildFile ("Orvandell/QARN/default.xml");
    ASSERT_TRUE (blocked.createDirectory().wasOk());

    Processor processor;
    PresetBrowserComponent browser (processor);
    processor.presetName = "Working";
    processor.guiSize = 1;
    const StateSnapshot before (processor);
    const auto filesBefore = listing (home.home());

    browser.handlePresetMenuResult (PresetBrowserComponent::saveAsDefaultId);
    EXPECT_EQ (StateSnapshot (processor), before);
    EXPECT_EQ (listing (home.home()), filesBefore);
    // The button must keep, or come back to, the unchanged name after the failure.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser.presetButton.getButtonText() == "Working"; }));
}

//==============================================================================
TEST_F (PresetBrowserLoad, BadFilesChangeNothingAndAGoodOneLoads)
{
    // Outside the user preset folder: loading from a chosen file works from anywhere.
    const auto folder = home.home().getChildFile ("presets");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("noise.xml").replaceWithText ("this is no XML at all"));
    writePreset (folder.getChildFile ("foreign.xml"), "Foreign", "SomeOtherPlugin");
    // A document under this other tag is expected to load, with its MeterType attribute giving
    // meterTypeRMS.
    writePreset (folder.getChildFile ("deluxe.xml"), "From Deluxe", "OrvandellQARNdeluxe", "MeterType=\"5\"");
    writePreset (folder.getChildFile ("Plain.xml"), "Plain one");

    Processor processor;
    PresetBrowserComponent browser (processor);
    processor.presetName = "Unchanged";
    processor.lastPresetNumber = 2;
    const StateSnapshot before (processor);

    // A missing file, text that is not XML, a document of another plug-in, and the empty File of a
    // cancelled dialog.
    for (const char* bad : { "missing.xml", "noise.xml", "foreign.xml", "" })
    {
        SCOPED_TRACE (bad);
        // Setting a stale text first proves that the button is set back to the processor's name
        // even when the load fails.
        browser.presetButton.setButtonText ("stale");
        browser.loadPresetFromChosenFile (*bad == 0 ? juce::File() : folder.getChildFile (bad));
        EXPECT_EQ (StateSnapshot (processor), before);
        EXPECT_EQ (browser.presetButton.getButtonText(), "Unchanged");
    }

    browser.loadPresetFromChosenFile (folder.getChildFile ("deluxe.xml"));
    EXPECT_EQ (processor.presetName, "From Deluxe");
    EXPECT_EQ (processor.meterType, meterTypeRMS);
    EXPECT_FLOAT_EQ (processor.trimL->get(), -7.5f);
    EXPECT_EQ (browser.presetButton.getButtonText(), "From Deluxe");
    // Loading from a file is expected to leave the arrow position where it was.
    EXPECT_EQ (processor.lastPresetNumber, 2);

    // A name typed without extension loads the file with it.
    browser.loadPresetFromChosenFile (folder.getChildFile ("Plain"));
    EXPECT_EQ (processor.presetName, "Plain one");
}
