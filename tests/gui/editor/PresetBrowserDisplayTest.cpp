/*
 * Tests the preset browser features that need a real display: copying and pasting the state
 * document through the clipboard, the preset menu opened from the button, and the save and load
 * file dialogs with their replace question. Each test first skips itself when no display is
 * present. It then builds a Processor and a PresetBrowserComponent and drives them through
 * handlePresetMenuResult, button clicks or savePresetToChosenFile, running the message loop so
 * that asynchronous menus, dialogs and answers settle. State is compared either as the XML text
 * the processor writes or as a StateSnapshot. Several tests destroy the browser while a menu,
 * dialog or question is still open, then check that no modal component is left and the state is
 * unchanged.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "state/StateTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/kit/LookAndFeelSkins.h"

#include <gtest/gtest.h>

// The system clipboard, the menu and the file dialogs need a display: these run under Xvfb (see
// tests/e2e) and are skipped in a run without one.

using namespace qarn::test;

namespace
{
// The macro expands to a bare if statement around GTEST_SKIP, so it must stand as a whole
// statement at the top of a test body; GTEST_SKIP returns from the test, so nothing after it runs.
#define SKIP_WITHOUT_DISPLAY() \
    if (! haveDisplay())       \
    GTEST_SKIP() << "needs a display"

// Writes the processor's whole state into a fresh element named by stateTagName and returns its
// text, so two states can be compared as plain strings; this is also the exact text the copy
// command is expected to put on the clipboard.
juce::String documentOf (Processor& p)
{
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    return xml.toString();
}

// Walks every top-level desktop component and returns the first one that is named "menu" and is
// showing, or nullptr when there is none; the test has no direct handle to the popup window, so it
// finds it by that name.
juce::Component* shownMenu()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i);
            c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

bool anyMenuShowing()
{
    return shownMenu() != nullptr;
}
} // namespace

// Each test of this suite has its own empty user folder, `home`.
using PresetBrowserDisplay = qarn::test::WithOwnUserHome;

// For an ordinary name and for "DEFAULT", copying puts exactly the state document on the
// clipboard, and pasting brings the state back after a factory preset and a size change; the
// window size is restored only for "DEFAULT", so guiSize ends at 2 there and stays at 4 otherwise.
TEST_F (PresetBrowserDisplay, CopyThenPasteReproducesTheStateAndTheSizeOnlyForDefault)
{
    SKIP_WITHOUT_DISPLAY();
    Processor processor;
    PresetBrowserComponent browser (processor);

    for (const char* name : { "Live Set", "DEFAULT" })
    {
        SCOPED_TRACE (name);
        setEverythingOffDefault (processor);
        processor.presetName = name;
        processor.guiSize = 2;
        const auto copied = documentOf (processor);
        browser.handlePresetMenuResult (PresetBrowserComponent::copyToClipboardId);
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), copied);

        browser.handlePresetMenuResult (5); // a factory preset in between
        processor.guiSize = 4;
        ASSERT_NE (documentOf (processor), copied);

        // The button text is first set to something wrong, so the check below shows that the paste
        // itself rewrites the shown name.
        browser.presetButton.setButtonText ("stale");
        browser.handlePresetMenuResult (PresetBrowserComponent::pasteFromClipboardId);
        EXPECT_EQ (processor.presetName, name);
        EXPECT_EQ (browser.presetButton.getButtonText(), name);
        EXPECT_EQ (processor.guiSize, juce::String (name) == "DEFAULT" ? 2 : 4);
        // guiSize is put back by hand so the whole document can be compared with the copied one
        // whether or not the paste restored the size.
        processor.guiSize = 2;
        EXPECT_EQ (documentOf (processor), copied);
        EXPECT_EQ (processor.lastPresetNumber, 4); // pasting keeps the position
    }

    // Anything else on the clipboard changes nothing.
    for (const char* garbage :
         { "", "just words", "<OtherPlugin presetname=\"x\"/>", "<OrvandellQARN presetname=\"cut" })
    {
        SCOPED_TRACE (garbage);
        juce::SystemClipboard::copyTextToClipboard (garbage);
        // Each rejected clipboard text (empty, plain words, another root tag, or a cut-off
        // element) must leave every part of the state as the snapshot recorded it.
        const StateSnapshot before (processor);
        browser.handlePresetMenuResult (PresetBrowserComponent::pasteFromClipboardId);
        EXPECT_EQ (StateSnapshot (processor), before);
    }
}

// Opens the preset menu from the button in two skins and checks its colours by counting pixels,
// then checks that a dismissed menu, or one whose browser is destroyed while it is open, never
// selects a preset, so lastPresetNumber stays at -1.
TEST_F (PresetBrowserDisplay, MenuOpenedByAClickAndAnsweredLater)
{
    SKIP_WITHOUT_DISPLAY();
    const IgnoreXErrors ignoreXErrors;
    Processor processor;
    juce::Component panel;
    panel.setSize (300, 60);
    // The panel is put on the desktop and then given keyboard focus, with the message loop run
    // after each step, so the menu opened below has a focused window of the program to stay open
    // with.
    panel.addToDesktop (0);
    panel.setVisible (true);
    // A menu stays open only while one of the program's windows has the focus.
    panel.setWantsKeyboardFocus (true);
    runMessageLoopFor (100);
    panel.grabKeyboardFocus();
    runMessageLoopFor (100);

    auto browser = std::make_unique<PresetBrowserComponent> (processor);
    panel.addAndMakeVisible (*browser);
    browser->setBounds (0, 0, 300, 60);

    // The open menu wears the skin's button colours: background and text.
    SkinLookAndFeels skins;
    ContactSheet sheet (2);
    for (const int skin : { 0, 6 })
    {
        SCOPED_TRACE (skin);
        // applySkinColours is called after each look-and-feel change so the browser takes the new
        // skin's colours before the menu opens.
        panel.setLookAndFeel (&skins[skin]);
        browser->applySkinColours();
        browser->presetButton.triggerClick();
        runMessageLoopFor (200);
        auto* menu = shownMenu();
        ASSERT_NE (menu, nullptr);
        const auto picture = renderComponent (*menu);
        sheet.add (picture, "skin " + juce::String (skin));

        const auto background = skins[skin].findColour (juce::TextButton::buttonColourId);
        const auto text = skins[skin].findColour (juce::TextButton::textColourOffId);
        // Only exact colour matches are counted, so blended pixels at the edges of the text count
        // for neither; more than a third of the menu must be the button colour and more than 50
        // pixels the text colour.
        int backgroundPixels = 0, textPixels = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                backgroundPixels += pixel == background ? 1 : 0;
                textPixels += pixel == text ? 1 : 0;
            }
        const auto area = picture.getWidth() * picture.getHeight();
        EXPECT_GT (backgroundPixels, area / 3);
        EXPECT_GT (textPixels, 50);
        // Each menu is dismissed and the loop run before the next skin, so that shownMenu finds
        // the new menu and not the old one.
        juce::PopupMenu::dismissAllActiveMenus();
        runMessageLoopFor (200);
    }
    sheet.write ("preset-browser-menu");
    // skins is declared after panel and so is destroyed first, so the panel must stop pointing at
    // one of its look-and-feels before the test ends.
    panel.setLookAndFeel (nullptr);

    browser->presetButton.triggerClick();
    runMessageLoopFor (200);
    EXPECT_TRUE (anyMenuShowing());

    // Dismissed: nothing happens, and the menu can open again.
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (200);
    EXPECT_FALSE (anyMenuShowing());
    EXPECT_EQ (processor.lastPresetNumber, -1);

    // Closed together with the browser (a host closing the editor): the menu goes away and its
    // late answer finds no browser.
    browser->presetButton.triggerClick();
    runMessageLoopFor (200);
    EXPECT_TRUE (anyMenuShowing());
    // Destroying the browser while its menu is open must close the menu, and the menu's late
    // result must not select any preset.
    browser.reset();
    runMessageLoopFor (200);
    EXPECT_FALSE (anyMenuShowing());
    EXPECT_EQ (processor.lastPresetNumber, -1);
    panel.removeFromDesktop();
}

// The save command creates the user preset folder under this test's own config home, which did not
// exist before, and opens a file chooser; a load command then replaces that chooser, and
// destroying the browser with a chooser open leaves no modal component and the state untouched.
TEST_F (PresetBrowserDisplay, SaveDialogMakesTheUserFolderAndMayOutliveNothing)
{
    SKIP_WITHOUT_DISPLAY();
    const IgnoreXErrors ignoreXErrors;
    Processor processor;
    const auto folder = home.configHome().getChildFile ("Orvandell/QARN/UserPresets");
    ASSERT_FALSE (folder.exists());

    auto browser = std::make_unique<PresetBrowserComponent> (processor);
    browser->handlePresetMenuResult (PresetBrowserComponent::saveToFileId);
    runMessageLoopFor (100);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_NE (browser->fileChooser, nullptr);

    // A new dialog replaces the open one; the browser closes the last one when it goes.
    browser->handlePresetMenuResult (PresetBrowserComponent::loadFromFileId);
    runMessageLoopFor (100);
    EXPECT_NE (browser->fileChooser, nullptr);
    const auto before = documentOf (processor);
    browser.reset();
    runMessageLoopFor (200);
    EXPECT_EQ (documentOf (processor), before);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (PresetBrowserDisplay, ReplacingAPresetTheDialogDidNotAskAboutIsAskedFirst)
{
    SKIP_WITHOUT_DISPLAY();
    const IgnoreXErrors ignoreXErrors;
    const auto folder = home.configHome().getChildFile ("Orvandell/QARN/UserPresets");
    const auto mix = folder.getChildFile ("Mix.xml");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The existing preset is written with CRLF line ends and a single parameter attribute, so its
    // exact text is known and any rewrite shows up as a change.
    ASSERT_TRUE (mix.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                      "<OrvandellQARN presetname=\"Mix\" TrimL=\"-7.5\"/>\r\n"));
    const auto firstMix = mix.loadFileAsString();

    Processor processor;
    auto browser = std::make_unique<PresetBrowserComponent> (processor);
    setEverythingOffDefault (processor);
    processor.presetName = "Unsaved";
    processor.lastPresetNumber = 3;
    browser->presetButton.setButtonText ("Unsaved");

    // Typed "Mix" (the dialog asked nothing): asked, and nothing written until answered.
    const auto answer = [&] (const juce::String& buttonText)
    {
        SCOPED_TRACE (buttonText);
        // A name without ".xml" stands for a name typed into a dialog that did not ask about
        // replacing; because Mix.xml exists, the browser must open a modal question and write
        // nothing until a button is pressed.
        browser->savePresetToChosenFile (folder.getChildFile ("Mix"));
        runMessageLoopFor (100);
        auto* question = browser->replaceQuestion.getComponent();
        ASSERT_NE (question, nullptr);
        EXPECT_TRUE (question->isCurrentlyModal());
        EXPECT_TRUE (question->getName().contains ("already exists"));
        EXPECT_EQ (mix.loadFileAsString(), firstMix);
        // The answer button is looked up by its text among the question's direct children, and the
        // assertion ends the lambda early if no child matches.
        juce::Button* button = nullptr;
        for (auto* child : question->getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == buttonText)
                button = b;
        ASSERT_NE (button, nullptr);
        writeTestImage (renderComponent (*question), "preset-replace-question");
        button->triggerClick();
        // replaceQuestion reads as nullptr once the question has closed, so the loop runs until
        // the answer has been handled.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return browser->replaceQuestion == nullptr; }));
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    };

    // Cancel: the file, the list and the shown name stay.
    const StateSnapshot before (processor);
    const auto listBefore = processor.userPresetNames;
    answer ("Cancel");
    EXPECT_EQ (mix.loadFileAsString(), firstMix);
    EXPECT_EQ (StateSnapshot (processor), before);
    EXPECT_EQ (processor.userPresetNames, listBefore);
    EXPECT_EQ (browser->presetButton.getButtonText(), "Unsaved");

    // Overwrite: saved as if nothing had been asked.
    answer ("Overwrite");
    EXPECT_NE (mix.loadFileAsString(), firstMix);
    EXPECT_EQ (processor.presetName, "Mix");
    EXPECT_EQ (browser->presetButton.getButtonText(), "Mix");
    EXPECT_EQ (processor.lastPresetNumber, 8);

    // "Mix.xml" was asked about by the dialog: written at once.
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (2.0f));
    const auto secondMix = mix.loadFileAsString();
    // The full file name stands for a dialog that has already asked about replacing, so no
    // question opens and the file is rewritten at once with the new trim value.
    browser->savePresetToChosenFile (mix);
    EXPECT_EQ (browser->replaceQuestion.getComponent(), nullptr);
    EXPECT_NE (mix.loadFileAsString(), secondMix);

    // The browser closes an open question when it goes; the late answer writes nothing.
    const auto thirdMix = mix.loadFileAsString();
    // A third trim value makes a late write visible: if the closed question's answer were still
    // acted on, the file would no longer equal thirdMix.
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (4.0f));
    browser->savePresetToChosenFile (folder.getChildFile ("Mix"));
    runMessageLoopFor (100);
    ASSERT_NE (browser->replaceQuestion.getComponent(), nullptr);
    browser.reset();
    runMessageLoopFor (200);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (mix.loadFileAsString(), thirdMix);
}
