/*
 * Runs the preset strip: a label, a button showing the current preset name and previous/next
 * arrows. A click on the button rebuilds the menu of file, default and clipboard actions plus
 * presets grouped by category, then shows it. The answer arrives asynchronously and
 * handlePresetMenuResult routes it. A preset id N loads presetList entry N - 1. Menus, file
 * choosers and the overwrite question call back through SafePointer, so a browser destroyed while
 * they are open is skipped. A 100 ms timer keeps the button text and view flags in step with the
 * processor, and resized picks one of three layouts from those flags.
 */
#include "gui/editor/PresetBrowserComponent.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"
#include "engine/SettingsTable.h"
#include "engine/StateAttributes.h"
#include "engine/UserFolders.h"

namespace
{
// Factory presets take menu ids 1 to 8, so the first user preset gets id 9.
constexpr int factoryPresetCount = 8;
constexpr int firstUserPresetId = factoryPresetCount + 1;
constexpr int pollPeriodMs = 100;

// userCategory indexes the third name, "USER", which holds the user presets and any factory preset
// whose category is 2.
const char* const categoryNames[] = { "Metering", "Mixing", "USER" };
constexpr int userCategory = 2;
} // namespace

PresetBrowserComponent::PresetBrowserComponent (Processor& processorToUse)
    : processor (processorToUse),
      presetsLabel ("PRESETS:"),
      presetButton ("Default"),
      nextButton (0.0f, "next preset"),
      previousButton (0.5f, "previous preset")
{
    presetsLabel.setJustificationType (juce::Justification::centredRight);
    presetsLabel.setEditable (false, false, false);
    nextButton.flipWhenOn = false;
    previousButton.flipWhenOn = false;

    presetButton.setTooltip (
        "Preset menu incl. options to save your own preset and save a default setting for the plugin");
    nextButton.setTooltip ("go to next preset");
    previousButton.setTooltip ("go to previous preset");
    // The casts give the initializer list one element type. Every button reports to buttonClicked
    // and never takes keyboard focus.
    for (juce::Button* button : { static_cast<juce::Button*> (&presetButton), static_cast<juce::Button*> (&nextButton),
                                  static_cast<juce::Button*> (&previousButton) })
    {
        button->setWantsKeyboardFocus (false);
        button->addListener (this);
    }

    // The box is only the frame behind the button; a click on its rim opens nothing.
    presetBox.setInterceptsMouseClicks (false, false);
    presetBox.setWantsKeyboardFocus (false);

    // The destructor takes this look-and-feel off both again, before browserLookAndFeel is
    // destroyed.
    presetMenu.setLookAndFeel (&browserLookAndFeel);
    presetButton.setLookAndFeel (&browserLookAndFeel);
    presetButton.setButtonText (processor.presetName.isEmpty() ? juce::String ("Default") : processor.presetName);

    // The cached image is redrawn when the button text changes, which the timer does only when the
    // name differs.
    setBufferedToImage (true);
    addAndMakeVisible (presetsLabel);
    addAndMakeVisible (presetBox);
    addAndMakeVisible (presetButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (previousButton);

    // Built once so the button shows the name at once; showPresetMenu rebuilds it on every open.
    buildPresetMenu();
    startTimer (pollPeriodMs);
}

PresetBrowserComponent::~PresetBrowserComponent()
{
    stopTimer();

    // A host may close the editor while the menu or a dialog is open: close them first, so that
    // nothing outlives the look-and-feel they draw with. Their callbacks then find no browser.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
    fileChooser.reset();
    // The overwrite question deletes itself when answered; if that already happened the pointer is
    // null and delete does nothing.
    delete replaceQuestion.getComponent();

    presetButton.setLookAndFeel (nullptr);
    presetMenu.setLookAndFeel (nullptr);
}

//==============================================================================
void PresetBrowserComponent::buildPresetMenu()
{
    // Rescans first, so the user names and presetList used below are current.
    processor.rebuildPresetList();

    presetMenu.clear();
    juce::PopupMenu loadMenu, saveMenu;
    loadMenu.addItem (loadFromFileId, "from file...");
    loadMenu.addItem (resetToDefaultId, "reset to default");
    saveMenu.addItem (saveToFileId, "save to file");
    saveMenu.addItem (saveAsDefaultId, "save as default");
    presetMenu.addSubMenu ("load", loadMenu);
    presetMenu.addSubMenu ("save", saveMenu);

    presetMenu.addSeparator();
    presetMenu.addItem (copyToClipboardId, "copy to clipboard");
    presetMenu.addItem (pasteFromClipboardId, "paste from clipboard");
    presetMenu.addSeparator();
    presetMenu.addSectionHeader ("Presets");

    for (auto& menu : categoryMenus)
        menu.clear();

    // Null slots and categories outside 0 to 2 are skipped. Example: factory preset index 3 with
    // category 1 becomes id 4 in "Mixing".
    for (int i = 0; i < factoryPresetCount; ++i)
    {
        const auto& preset = processor.factoryPresets[static_cast<size_t> (i)];
        if (preset == nullptr)
            continue;
        const auto category = SafeXml::readInt (*preset, "presetcategory");
        if (category >= 0 && category < static_cast<int> (categoryMenus.size()))
            categoryMenus[static_cast<size_t> (category)].addItem (
                i + 1, preset->getStringAttribute (StateAttributes::presetName));
    }
    presetMenu.addSubMenu (categoryNames[0], categoryMenus[0]);
    presetMenu.addSubMenu (categoryNames[1], categoryMenus[1]);

    // User names follow the factory ids: with j = 1 the id is 10, which later loads presetList
    // entry 9.
    if (processor.presetCount > factoryPresetCount)
        for (int j = 0; j < processor.userPresetNames.size(); ++j)
            categoryMenus[userCategory].addItem (j + firstUserPresetId, processor.userPresetNames[j]);

    // Always there; JUCE shows an empty sub-menu disabled.
    presetMenu.addSubMenu (categoryNames[userCategory], categoryMenus[userCategory]);

    // The rescan may have changed nothing about the name, but the button is refreshed anyway.
    showPresetName();
}

void PresetBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == &presetButton)
        showPresetMenu();
    else if (button == &previousButton)
        stepToPreviousPreset();
    else if (button == &nextButton)
        stepToNextPreset();
}

void PresetBrowserComponent::showPresetMenu()
{
    // Rebuilt on each open, so preset files added since the last open are listed.
    buildPresetMenu();
    menuShowing = true;
    presetMenu.showMenuAsync (juce::PopupMenu::Options(),
                              [safeThis = SafePointer<PresetBrowserComponent> (this)] (int result)
                              {
                                  // A menu dismissed without a choice returns 0, which matches no
                                  // action and fails the range check, so nothing happens.
                                  if (auto* browser = safeThis.getComponent())
                                  {
                                      browser->menuShowing = false;
                                      browser->handlePresetMenuResult (result);
                                  }
                              });
}

void PresetBrowserComponent::handlePresetMenuResult (int result)
{
    switch (result)
    {
        case loadFromFileId: openLoadDialog(); return;
        case resetToDefaultId: resetToDefault(); return;
        case saveToFileId: openSaveDialog(); return;
        case saveAsDefaultId: saveAsDefault(); return;
        case copyToClipboardId: copyToClipboard(); return;
        case pasteFromClipboardId: pasteFromClipboard(); return;
        default: break;
    }

    // The position is stored before loading, so the arrows step from the entry just chosen.
    if (result >= 1 && result <= processor.presetList.size())
    {
        processor.lastPresetNumber = result - 1;
        loadListEntry (result - 1);
    }
}

//==============================================================================
void PresetBrowserComponent::openLoadDialog()
{
    // JUCE's own dialog (used where the desktop offers none) needs to be told it picks files.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Preset:", UserFolders::profileFolder(), "*.xml");
    // The chooser is kept in fileChooser so it lives while the dialog is open; the destructor
    // resets it.
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis = SafePointer<PresetBrowserComponent> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (auto* browser = safeThis.getComponent())
                                      browser->loadPresetFromChosenFile (chooser.getResult());
                              });
}

void PresetBrowserComponent::openSaveDialog()
{
    // The folder is made with the default permissions when missing; nothing else is changed.
    const auto folder = UserFolders::userPresetFolder();
    // An empty File means no user folder is known. If the folder can't be made, the dialog starts
    // in the profile folder.
    if (folder != juce::File() && ! folder.isDirectory())
        folder.createDirectory();
    const auto startFolder = folder.isDirectory() ? folder : UserFolders::profileFolder();

    fileChooser = std::make_unique<juce::FileChooser> ("Save Preset:", startFolder, "*.xml");
    // The dialog's own overwrite warning covers only the name typed; an added ".xml" is checked
    // later in savePresetToChosenFile.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting
                                  | juce::FileBrowserComponent::doNotClearFileNameOnRootChange,
                              [safeThis = SafePointer<PresetBrowserComponent> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (auto* browser = safeThis.getComponent())
                                      browser->savePresetToChosenFile (chooser.getResult());
                              });
}

void PresetBrowserComponent::loadPresetFromChosenFile (const juce::File& chosen)
{
    // A cancelled dialog gives an empty File. withFileExtension replaces any extension, so
    // "mix.txt" is read as "mix.xml".
    if (chosen != juce::File())
        processor.loadPresetFromFile (chosen.withFileExtension ("xml"));
    showPresetName();
}

// A name with another extension keeps it ("Mix v1.2" becomes "Mix v1.2.xml"): replacing it would
// write over a different preset than the one the dialog asked about.
juce::File PresetBrowserComponent::presetFileForSaving (const juce::File& chosen)
{
    if (chosen.hasFileExtension ("xml"))
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + ".xml");
}

bool PresetBrowserComponent::mustAskBeforeReplacing (const juce::File& chosen, const juce::File& target)
{
    // A question is needed only when ".xml" was added and the result exists; when target equals
    // chosen, the dialog has already asked.
    return target != chosen && target.exists();
}

void PresetBrowserComponent::savePresetToChosenFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    const auto file = presetFileForSaving (chosen);
    // Only an extension (".xml") names no preset: a hidden file without a name is no save. (JUCE
    // takes all of ".xml" for the name without extension.)
    if (file.getFileName().upToLastOccurrenceOf (".", false, false).isEmpty())
        return;

    if (mustAskBeforeReplacing (chosen, file))
        askBeforeReplacing (file);
    else
        writePresetFile (file);
}

// The question JUCE's own save dialog asks, in its words.
void PresetBrowserComponent::askBeforeReplacing (const juce::File& file)
{
    // With two buttons, JUCE's alert returns 1 for the first button (Overwrite) and 0 for the
    // second (Cancel) or Escape.
    replaceQuestion = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        TRANS ("File already exists"),
        TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName()) + "\n\n"
            + TRANS ("Are you sure you want to overwrite it?"),
        TRANS ("Overwrite"), TRANS ("Cancel"), {}, juce::MessageBoxIconType::WarningIcon, 2, this);
    // The last argument deletes the window once it is dismissed, which leaves replaceQuestion
    // null.
    replaceQuestion->enterModalState (true,
                                      juce::ModalCallbackFunction::create (
                                          [safeThis = SafePointer<PresetBrowserComponent> (this), file] (int result)
                                          {
                                              // file is captured by value, because the browser may
                                              // be gone by the time the user answers.
                                              if (auto* browser = safeThis.getComponent();
                                                  browser != nullptr && result != 0)
                                                  browser->writePresetFile (file);
                                          }),
                                      true);
}

void PresetBrowserComponent::writePresetFile (const juce::File& file)
{
    // The name is set before saving so the file carries it, and it is restored if the save fails.
    const auto previousName = processor.presetName;
    // As a state holds it (a file system may allow longer names).
    processor.presetName = file.getFileNameWithoutExtension().substring (0, StateAttributes::maxTextLength);
    if (! processor.savePresetFile (file))
    {
        processor.presetName = previousName;
        showPresetName();
        return;
    }
    showPresetName();

    // Rescans the folder, so the new file is listed.
    buildPresetMenu();

    // The saved preset becomes the current entry; the last match wins, so a user preset that
    // repeats a factory name is chosen over the factory one.
    for (int i = 0; i < processor.presetList.size(); ++i)
        if (const auto xml = SafeXml::parse (processor.presetList[i]))
            if (xml->getStringAttribute (StateAttributes::presetName) == processor.presetName)
                processor.lastPresetNumber = i;
}

//==============================================================================
void PresetBrowserComponent::saveAsDefault()
{
    // The file is written with the name "DEFAULT", and on success the processor keeps that name.
    const auto previousName = processor.presetName;
    processor.presetName = "DEFAULT";

    juce::XmlElement xml (stateTagName());
    processor.writeStateXml (xml);
    // If the write fails, nothing is reloaded and the old name returns.
    if (! SafeXml::writeDocument (xml, UserFolders::defaultXmlFile(), true))
    {
        processor.presetName = previousName;
        return;
    }
    processor.loadDefaultXml();
    processor.applyDefaults();
}

void PresetBrowserComponent::resetToDefault()
{
    // -1 marks no list entry: next then loads entry 0, and previous does nothing.
    processor.lastPresetNumber = -1;
    processor.loadDefaultXml();
    processor.applyDefaults();
    // Loads the default file, applies its defaults, then loads that same XML as a preset.
    processor.applyPresetXml (&processor.defaultsXml);
}

void PresetBrowserComponent::copyToClipboard()
{
    juce::XmlElement xml (stateTagName());
    processor.writeStateXml (xml);
    // The whole state goes out as XML text; pasteFromClipboard reads it back through
    // loadPresetFromString.
    juce::SystemClipboard::copyTextToClipboard (xml.toString());
}

void PresetBrowserComponent::pasteFromClipboard()
{
    processor.loadPresetFromString (juce::SystemClipboard::getTextFromClipboard());
    showPresetName();
}

//==============================================================================
void PresetBrowserComponent::stepToPreviousPreset()
{
    // A position from an older state may lie beyond the list (user presets deleted since):
    // stepping back from there lands on the last entry.
    const auto size = processor.presetList.size();
    const auto n = processor.lastPresetNumber;
    // At entry 0, or with no entry chosen, there is nothing before it. Example: size 5 and n = 9
    // give target min(8, 4) = 4.
    if (n < 1 || size == 0)
        return;

    const auto target = juce::jmin (n - 1, size - 1);
    loadListEntry (target);
    processor.lastPresetNumber = target;
}

void PresetBrowserComponent::stepToNextPreset()
{
    const auto size = processor.presetList.size();
    // A stored position may be the largest int: compare before adding one.
    const int n = processor.lastPresetNumber;
    // Example with size 12: n = 3 gives k = 4; n = -1 gives k = 0; n = 11 or the largest int gives
    // k = 12, so nothing is loaded and the position becomes 11. With an empty list, k = 0 and the
    // position becomes -1.
    const auto k = n >= size ? size : juce::jmax (0, n + 1);
    if (k < size)
    {
        loadListEntry (k);
        processor.lastPresetNumber = k;
    }
    else
    {
        processor.lastPresetNumber = size - 1;
    }
}

void PresetBrowserComponent::loadListEntry (int index)
{
    // An index outside the list loads nothing, but the name is still redrawn.
    if (juce::isPositiveAndBelow (index, processor.presetList.size()))
        processor.loadPresetFromString (processor.presetList[index]);
    showPresetName();
}

void PresetBrowserComponent::showPresetName()
{
    presetButton.setButtonText (processor.presetName);
}

//==============================================================================
void PresetBrowserComponent::applySkinColours()
{
    // The menu looks like the skin's buttons; a highlighted item inverts the skin's own menu.
    const auto& skin = getLookAndFeel();
    // Copies the skin's colours into the browser's own look-and-feel, so the menu and button
    // follow the current skin.
    const auto buttonText = skin.findColour (juce::TextButton::textColourOffId);
    browserLookAndFeel.setColour (juce::TextButton::textColourOffId, buttonText);
    browserLookAndFeel.setColour (juce::PopupMenu::backgroundColourId,
                                  skin.findColour (juce::TextButton::buttonColourId));
    browserLookAndFeel.setColour (juce::PopupMenu::textColourId, buttonText);
    browserLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId,
                                  skin.findColour (juce::PopupMenu::textColourId));
    browserLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId,
                                  skin.findColour (juce::PopupMenu::backgroundColourId));
    browserLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, skin.findColour (juce::PopupMenu::textColourId));
    presetButton.repaint();
}

void PresetBrowserComponent::refreshViewFlags()
{
    // Read on every tick and in resized, so a layout pass always uses the current view.
    metersOnly = processor.settingOn (Setting::ShowMetersOnly);
    dualMeters = processor.settingOn (Setting::ShowDualMeters);
}

void PresetBrowserComponent::timerCallback()
{
    refreshViewFlags();
    // Compared first, so the buffered image is redrawn only when the name really changed.
    if (processor.presetName != presetButton.getButtonText())
        showPresetName();
}

void PresetBrowserComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto truncated = [] (double x) { return static_cast<int> (x); };

    refreshViewFlags();
    // Font height scales with the strip: for h = 45 it is 27 in meters-only view and 21 otherwise.
    browserLookAndFeel.setMenuFontHeight (static_cast<float> (h) / 45.0f * (metersOnly ? 27.0f : 21.0f));

    // Meters-only view: the name button fills the whole area and nothing else shows.
    if (metersOnly)
    {
        presetBox.setVisible (false);
        previousButton.setVisible (false);
        nextButton.setVisible (false);
        presetsLabel.setVisible (false);
        presetButton.setBounds (0, 0, w, h);
        return;
    }

    presetBox.setVisible (true);
    const auto m = truncated (h * 0.025);

    // Single view, no arrows or label. With h = 40 and w = 400: m = 1, the box is 168 wide at y =
    // 1, and the button spans x 32 to 368 at y = -3.
    if (! dualMeters)
    {
        previousButton.setVisible (false);
        nextButton.setVisible (false);
        presetsLabel.setVisible (false);
        presetBox.setBounds (0, m, truncated (h * 4.2), h - 2 * m);
        const auto inset = truncated (w * 0.08);
        presetButton.setBounds (inset, truncated (h * -0.08), w - 2 * inset, h);
        return;
    }

    previousButton.setVisible (true);
    nextButton.setVisible (true);
    presetsLabel.setVisible (true);
    presetsLabel.setBounds (0, truncated (h * 0.18), 3 * h, truncated (h * 0.6));
    // Dual view with h = 40 and w = 600: the label is 120 wide, a = 396, and the button starts at
    // 138 and is 360 wide.
    const auto a = w - truncated (h * 2.1) - 3 * h;
    presetBox.setBounds (3 * h, m, a, h - 2 * m);
    const auto c = truncated (w * 0.03);
    presetButton.setBounds (3 * h + c, truncated (h * -0.08), a - 2 * c, h);
    const auto o = h - 2 * m;
    // Same example: o = 38 and x = 517, so the arrows are 20 wide at 517 and 537, each 36 high.
    const auto x = w - truncated (o * 2.2);
    const auto half = h / 2;
    previousButton.setBounds (x, 0, half, truncated (half * 1.8));
    nextButton.setBounds (x + half, 0, half, truncated (half * 1.8));
}
