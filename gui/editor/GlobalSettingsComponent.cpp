/*
 * Builds the global settings page: the constructor reads settings.xml into a Preferences record,
 * creates the credit labels and setting controls at fixed positions on a 500 by 590 page, and then
 * seeds the controls from that record. The listener callbacks copy each change back into the
 * record. save() does not read the record: it writes the controls' current states straight into a
 * new settings.xml and then asks the processor to reload its global settings. A successful save
 * from the button closes the parent modal dialog. A failed one leaves the page and its choices in
 * place.
 */
#include "gui/editor/GlobalSettingsComponent.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"
#include "engine/UserFolders.h"

#include <cmath>

namespace
{
// Colours are ARGB words, and each one here has a full alpha byte, so all of them draw opaque.
constexpr juce::uint32 black = 0xff000000;
constexpr juce::uint32 lightText = 0xffcfcfcf;
constexpr juce::uint32 settingsText = 0xffe6e6e6;
constexpr juce::uint32 headerDivider = 0xff2e2e2e;
constexpr juce::uint32 creditLineColour = 0xffd5d5d5;
constexpr juce::uint32 noteColour = 0xff999999;

// These bounds serve twice: as the slider's range and as the clamp on the value read from the
// file. A stored 2.5 is therefore shown, and saved again, as 1.8.
constexpr float minimumSensitivity = 0.3f;
constexpr float maximumSensitivity = 1.8f;

// Credits are ours to choose: they name the product and its makers, no one else.
constexpr const char* creditLine = "Orvandell";
// The credit texts pass through TRANS when shown, so a translation file can replace them.
constexpr const char* dspCredit = "QARN meter engine team";
constexpr const char* guiCredit = "QARN design team";

// Both helpers keep the default typeface at the given height and change only its style; the page's
// text uses just these two styles.
juce::Font regularFont (float height)
{
    return juce::Font (height).withTypefaceStyle ("Regular");
}

juce::Font boldFont (float height)
{
    return juce::Font (height).withTypefaceStyle ("Bold");
}

// Item IDs are the list position plus one, because a ComboBox reserves ID 0 for "nothing
// selected". The page therefore reads and writes 0-based item indexes, never IDs.
std::unique_ptr<juce::ComboBox> makeSettingsBox (const juce::String& name, const juce::StringArray& items)
{
    auto box = std::make_unique<juce::ComboBox> (name);
    box->setEditableText (false);
    box->setJustificationType (juce::Justification::centredLeft);
    box->setTextWhenNothingSelected (juce::String());
    box->setTextWhenNoChoicesAvailable (TRANS ("(no choices)"));
    for (int i = 0; i < items.size(); ++i)
        box->addItem (TRANS (items[i]), i + 1);
    box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (black));
    box->setColour (juce::ComboBox::textColourId, juce::Colour (settingsText));
    box->setColour (juce::ComboBox::arrowColourId, juce::Colour (settingsText));
    return box;
}

// The visible caption is translated, while the component name keeps the untranslated identifier.
std::unique_ptr<juce::ToggleButton> makeToggle (const juce::String& name, const juce::String& text)
{
    auto toggle = std::make_unique<juce::ToggleButton> (TRANS (text));
    toggle->setName (name);
    toggle->setColour (juce::ToggleButton::textColourId, juce::Colour (lightText));
    toggle->setWantsKeyboardFocus (false);
    return toggle;
}

// None of the edit triggers are enabled, so these labels never open an editor; the TextEditor
// colours below only take effect inside one.
std::unique_ptr<juce::Label> makeCreditLabel (const juce::String& name)
{
    auto label = std::make_unique<juce::Label> (name, juce::String());
    label->setFont (regularFont (15.0f));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (lightText));
    label->setColour (juce::TextEditor::textColourId, juce::Colour (black));
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

// The last argument of drawText asks for an ellipsis when the text is wider than the area.
void drawText (juce::Graphics& g, const juce::String& text, juce::uint32 colour, const juce::Font& font,
               juce::Rectangle<int> area, juce::Justification justification)
{
    g.setColour (juce::Colour (colour));
    g.setFont (font);
    g.drawText (text, area, justification, true);
}
} // namespace

// readSettingsFile runs before any control exists, so the record is complete when the controls are
// seeded at the end of the constructor.
GlobalSettingsComponent::GlobalSettingsComponent (Processor* processorThatOpened)
    : processor (processorThatOpened)
{
    readSettingsFile();

    buttonSetSave = std::make_unique<juce::TextButton> ("buttonSetSave");
    buttonSetSave->setButtonText (TRANS ("save"));
    buttonSetSave->setColour (juce::TextButton::buttonColourId, juce::Colour (settingsText));
    buttonSetSave->setColour (juce::TextButton::buttonOnColourId, juce::Colour (settingsText));
    buttonSetSave->setColour (juce::TextButton::textColourOffId, juce::Colour (black));
    buttonSetSave->setColour (juce::TextButton::textColourOnId, juce::Colour (black));
    buttonSetSave->setWantsKeyboardFocus (false);
    addAndMakeVisible (buttonSetSave.get());
    buttonSetSave->addListener (this);

    sliderSetKnobSensitivity = std::make_unique<juce::Slider> ("sliderSetKnobSensitivity");
    // An interval of 0 makes the range continuous between the two bounds.
    sliderSetKnobSensitivity->setRange (minimumSensitivity, maximumSensitivity, 0.0);
    sliderSetKnobSensitivity->setSliderStyle (juce::Slider::LinearHorizontal);
    sliderSetKnobSensitivity->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    sliderSetKnobSensitivity->setColour (juce::Slider::thumbColourId, juce::Colour (0xff9e9e9e));
    sliderSetKnobSensitivity->setColour (juce::Slider::trackColourId, juce::Colour (0xffcdcdcd));
    sliderSetKnobSensitivity->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffc4c4c4));
    addAndMakeVisible (sliderSetKnobSensitivity.get());
    sliderSetKnobSensitivity->addListener (this);
    // Most controls get fixed bounds here; only the save and link buttons are placed in resized(),
    // relative to the page height.
    sliderSetKnobSensitivity->setBounds (358, 83, 132, 42);

    // The item order is the stored setKnobMode index: 0 vertical, 1 horizontal, 2 both.
    // MainComponent maps these same indexes to its drag styles.
    comboboxKnobMode = makeSettingsBox ("comboboxKnobMode", { "vertical", "horizontal", "vert. & hor." });
    comboboxKnobMode->setWantsKeyboardFocus (false);
    addAndMakeVisible (comboboxKnobMode.get());
    comboboxKnobMode->addListener (this);
    comboboxKnobMode->setBounds (364, 44, 122, 31);

    modelLabel = makeCreditLabel ("Model label");
    addAndMakeVisible (modelLabel.get());
    modelLabel->setBounds (67, 79, 120, 42);
    versionLabel = makeCreditLabel ("Version label");
    addAndMakeVisible (versionLabel.get());
    versionLabel->setBounds (67, 129, 120, 42);
    dspCreditLabel = makeCreditLabel ("DSP label");
    addAndMakeVisible (dspCreditLabel.get());
    dspCreditLabel->setBounds (67, 180, 120, 42);
    guiCreditLabel = makeCreditLabel ("GUI label");
    addAndMakeVisible (guiCreditLabel.get());
    guiCreditLabel->setBounds (67, 230, 120, 42);

    // The link text is translated, while the URL is passed on as it is.
    linkButton = std::make_unique<juce::HyperlinkButton> (TRANS (linkText), juce::URL (linkUrl));
    linkButton->setName ("linkButton");
    linkButton->setColour (juce::HyperlinkButton::textColourId, juce::Colour (lightText));
    addAndMakeVisible (linkButton.get());

    // Indexes 0 to 3 are the NeedleRefreshRate values that refreshRateHzFor turns into a timer
    // frequency.
    comboboxNeedleRefreshRate =
        makeSettingsBox ("comboboxNeedleRefreshRate", { "lightning", "fast", "normal", "slow" });
    addAndMakeVisible (comboboxNeedleRefreshRate.get());
    comboboxNeedleRefreshRate->addListener (this);
    comboboxNeedleRefreshRate->setBounds (364, 151, 122, 31);

    toggleButtonDisableParams = makeToggle ("toggleButtonDisableParams", "disable parameter if hidden on GUI");
    addAndMakeVisible (toggleButtonDisableParams.get());
    toggleButtonDisableParams->addListener (this);
    toggleButtonDisableParams->setBounds (208, 200, 283, 34);

    toggleButtonTooltips = makeToggle ("toggleButtonTooltips", "enable tooltips");
    addAndMakeVisible (toggleButtonTooltips.get());
    toggleButtonTooltips->addListener (this);
    toggleButtonTooltips->setBounds (208, 250, 283, 34);

    toggleButtonInstanceLabelUsesStandardFont =
        makeToggle ("toggleButtonInstanceLabelUsesStandardFont", "instance label uses standard font");
    addAndMakeVisible (toggleButtonInstanceLabelUsesStandardFont.get());
    toggleButtonInstanceLabelUsesStandardFont->addListener (this);
    toggleButtonInstanceLabelUsesStandardFont->setBounds (208, 300, 283, 34);

    toggleButtonUseOpenGL = makeToggle ("toggleButtonUseOpenGL", "use OpenGL GUI rendering (experimental)");
    toggleButtonUseOpenGL->setExplicitFocusOrder (8);
    addAndMakeVisible (toggleButtonUseOpenGL.get());
    toggleButtonUseOpenGL->addListener (this);
    toggleButtonUseOpenGL->setBounds (208, 350, 283, 34);

    // Setting the size from 0 by 0 triggers resized(), which places the save and link buttons;
    // both exist by this point.
    setSize (pageWidth, pageHeight);

    modelLabel->setText ("QARN", juce::dontSendNotification);
    versionLabel->setText ("2.6.0", juce::dontSendNotification);
    dspCreditLabel->setText (TRANS (dspCredit), juce::dontSendNotification);
    guiCreditLabel->setText (TRANS (guiCredit), juce::dontSendNotification);

    // An index without an item selects nothing, and the box shows its empty text.
    comboboxKnobMode->setSelectedItemIndex (preferences.knobMode, juce::sendNotificationAsync);
    // The value is already inside the slider's range because readSettingsFile clamped it. Any
    // notification arrives later, through sliderValueChanged, which copies the value back into the
    // record.
    sliderSetKnobSensitivity->setValue (preferences.sensitivity, juce::sendNotificationAsync);
    comboboxNeedleRefreshRate->setSelectedItemIndex (preferences.refreshRate, juce::sendNotificationAsync);
    // The toggles send no notification, because the record already holds these values.
    toggleButtonTooltips->setToggleState (preferences.tooltips, juce::dontSendNotification);
    toggleButtonInstanceLabelUsesStandardFont->setToggleState (preferences.labelStandardFont,
                                                               juce::dontSendNotification);
    toggleButtonDisableParams->setToggleState (preferences.disableParams, juce::dontSendNotification);
    toggleButtonUseOpenGL->setToggleState (preferences.useOpenGL, juce::dontSendNotification);
}

// Each unique_ptr that is cleared deletes its control, which also removes it from this component;
// the listeners added in the constructor go with their controls.
GlobalSettingsComponent::~GlobalSettingsComponent()
{
    buttonSetSave = nullptr;
    sliderSetKnobSensitivity = nullptr;
    comboboxKnobMode = nullptr;
    modelLabel = nullptr;
    versionLabel = nullptr;
    dspCreditLabel = nullptr;
    guiCreditLabel = nullptr;
    linkButton = nullptr;
    toggleButtonTooltips = nullptr;
    toggleButtonInstanceLabelUsesStandardFont = nullptr;
    comboboxNeedleRefreshRate = nullptr;
    toggleButtonDisableParams = nullptr;
    toggleButtonUseOpenGL = nullptr;
}

// The record is reset to the struct defaults first. A missing folder, a missing file or unparsable
// XML therefore leaves sensitivity 1.0, knob mode 0, refresh rate 1 and all toggles off.
void GlobalSettingsComponent::readSettingsFile()
{
    preferences = {};

    const auto file = UserFolders::settingsXmlFile();
    // An empty File result and an absent file both end here, keeping the defaults.
    if (file == juce::File() || ! file.existsAsFile())
        return;

    const auto xml = SafeXml::parseFile (file);
    if (xml == nullptr)
        return;

    // Absent attributes read as 0, as the shared record's reader does.
    auto sensitivity = SafeXml::readDouble (*xml, "setKnobSensitivity");
    // NaN would pass through jlimit unchanged, since every comparison with it fails, so it becomes
    // 0 first. The clamp then raises that 0 to 0.3, the same result an absent attribute gets.
    if (std::isnan (sensitivity))
        sensitivity = 0.0;
    preferences.sensitivity = juce::jlimit (minimumSensitivity, maximumSensitivity, (float) sensitivity);
    // Both indexes are kept as read, even when negative or too large. The box selection and the
    // table lookups each deal with indexes that have no entry.
    preferences.knobMode = SafeXml::readInt (*xml, "setKnobMode");
    preferences.refreshRate = SafeXml::readInt (*xml, "needleRefreshRate");
    // getBoolAttribute with no default gives false for a missing attribute, which matches the
    // struct default.
    preferences.tooltips = xml->getBoolAttribute ("setTooltips");
    preferences.disableParams = xml->getBoolAttribute ("disableParamsIfHiddenOnGUI");
    // These two are read only when present; otherwise the value from the reset stays.
    if (xml->hasAttribute ("instanceLabelUsesStandardFont"))
        preferences.labelStandardFont = xml->getBoolAttribute ("instanceLabelUsesStandardFont");
    if (xml->hasAttribute ("useOpenGL"))
        preferences.useOpenGL = xml->getBoolAttribute ("useOpenGL");
}

//==============================================================================
bool GlobalSettingsComponent::save()
{
    // The reader never checks the root tag name, only the attributes.
    juce::XmlElement xml (juce::String ("Orvandell") + "QARN" + "Settings");
    // Values come from the controls, not from the record, so the file holds exactly what the page
    // shows. An empty box writes index -1.
    xml.setAttribute ("setKnobMode", comboboxKnobMode->getSelectedItemIndex());
    xml.setAttribute ("setKnobSensitivity", sliderSetKnobSensitivity->getValue());
    xml.setAttribute ("needleRefreshRate", comboboxNeedleRefreshRate->getSelectedItemIndex());
    // Booleans are written as 1 or 0, which getBoolAttribute reads back as true or false.
    xml.setAttribute ("disableParamsIfHiddenOnGUI", toggleButtonDisableParams->getToggleState() ? 1 : 0);
    xml.setAttribute ("setTooltips", toggleButtonTooltips->getToggleState() ? 1 : 0);
    xml.setAttribute ("instanceLabelUsesStandardFont",
                      toggleButtonInstanceLabelUsesStandardFont->getToggleState() ? 1 : 0);
    xml.setAttribute ("useOpenGL", toggleButtonUseOpenGL->getToggleState() ? 1 : 0);

    // Written through a temporary file in the same folder, never by changing a permission. A
    // write that fails keeps the page open with the user's choices rather than reloading the
    // old file over them.
    if (! SafeXml::writeDocument (xml, UserFolders::settingsXmlFile(), true))
        return false;

    // This runs only after a successful write. The processor reloads the shared settings, and the
    // timer of each open MainComponent notices the changed knob and font values and applies them.
    processor->loadGlobalSettings();
    return true;
}

// The save button closes the page only when save() succeeds and the page sits inside a parent;
// exitModalState(0) ends the dialog's modal state with result 0.
void GlobalSettingsComponent::buttonClicked (juce::Button* button)
{
    if (button == buttonSetSave.get())
    {
        if (save())
            if (auto* dialog = getParentComponent())
                dialog->exitModalState (0);
        return;
    }

    // Any other button is one of the four toggles. Its new state goes into the record, which
    // getPreferences exposes but save() never reads.
    const auto on = button->getToggleState();
    if (button == toggleButtonTooltips.get())
        preferences.tooltips = on;
    else if (button == toggleButtonInstanceLabelUsesStandardFont.get())
        preferences.labelStandardFont = on;
    else if (button == toggleButtonDisableParams.get())
        preferences.disableParams = on;
    else if (button == toggleButtonUseOpenGL.get())
        preferences.useOpenGL = on;
}

void GlobalSettingsComponent::sliderValueChanged (juce::Slider* slider)
{
    // The sensitivity slider is the only slider, and its value is already within 0.3 to 1.8.
    if (slider == sliderSetKnobSensitivity.get())
        preferences.sensitivity = (float) slider->getValue();
}

void GlobalSettingsComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Stores the 0-based index, or -1 once the box shows nothing.
    if (box == comboboxKnobMode.get())
        preferences.knobMode = box->getSelectedItemIndex();
    else if (box == comboboxNeedleRefreshRate.get())
        preferences.refreshRate = box->getSelectedItemIndex();
}

//==============================================================================
void GlobalSettingsComponent::resized()
{
    // Both buttons are placed from the bottom edge: at the page height of 590, the save button's
    // top is at 535 and the link's top at 547.
    buttonSetSave->setBounds (299, getHeight() - 55, 97, 39);
    linkButton->setBounds (4, getHeight() - 43, 187, 31);
}

void GlobalSettingsComponent::paint (juce::Graphics& g)
{
    // The divider sits at 38.8% of the width and is 0.4% of it wide. At a width of 500 that is x
    // 194, 2 pixels wide, between the credits column and the settings column.
    const auto width = getWidth();
    const auto height = getHeight();
    const auto dividerX = juce::roundToInt (width * 0.388);
    const auto dividerWidth = juce::roundToInt (width * 0.004);

    g.fillAll (juce::Colour (black));

    g.setColour (juce::Colour (lightText));
    // The divider runs from below the 28-pixel header to the bottom. The header band is then
    // filled in the light colour, and the black titles are drawn onto it. The band is 600 wide and
    // is clipped to the page.
    g.fillRect (dividerX, 28, dividerWidth, height - 27);
    g.fillRect (0, 0, 600, 28);

    drawText (g, TRANS ("CREDITS"), black, boldFont (22.0f), { 0, 0, 193, 28 }, juce::Justification::centred);
    drawText (g, TRANS ("GLOBAL SETTINGS"), black, boldFont (22.0f), { 196, 0, 302, 28 }, juce::Justification::centred);

    const auto left = juce::Justification::centredLeft;
    drawText (g, TRANS ("model:"), lightText, regularFont (15.0f), { 14, 84, 65, 32 }, left);
    drawText (g, TRANS ("version:"), lightText, regularFont (15.0f), { 14, 134, 65, 32 }, left);
    drawText (g, TRANS ("DSP:"), lightText, regularFont (15.0f), { 14, 186, 65, 32 }, left);
    drawText (g, TRANS ("GUI:"), lightText, regularFont (15.0f), { 14, 235, 65, 32 }, left);

    // The sensitivity slider's ends: dragging is finest at its left end.
    drawText (g, TRANS ("high"), lightText, regularFont (14.0f), { 350, 108, 37, 32 }, juce::Justification::centred);
    drawText (g, TRANS ("low"), lightText, regularFont (14.0f), { 456, 108, 37, 32 }, juce::Justification::centred);

    // The divider's part inside the header is filled again in dark grey, so it reads as a gap
    // between the two titles.
    g.setColour (juce::Colour (headerDivider));
    g.fillRect (dividerX, 0, dividerWidth, 28);

    drawText (g, TRANS (creditLine), creditLineColour, regularFont (26.0f), { 15, 39, 164, 30 },
              juce::Justification::centred);

    drawText (g, TRANS ("knob-mode"), settingsText, regularFont (15.0f), { 206, 50, 150, 32 }, left);
    drawText (g, TRANS ("mouse-drag sensitivity"), settingsText, regularFont (15.0f), { 206, 100, 150, 32 }, left);
    drawText (g, TRANS ("needle refresh rate"), settingsText, regularFont (15.0f), { 206, 150, 150, 32 }, left);

    g.setColour (juce::Colour (settingsText));
    // Hairline rules are drawn under the settings rows, every 50 pixels from 90 down to 340.
    for (const auto y : { 90, 140, 190, 240, 290, 340 })
        g.fillRect (203, y, 291, 1);

    // drawFittedText wraps the note into at most 4 lines inside the 80-pixel box under the OpenGL
    // toggle, shrinking it if needed.
    g.setColour (juce::Colour (noteColour));
    g.setFont (regularFont (15.0f));
    g.drawFittedText (TRANS ("requires closing/reopening the GUI. Can improve GUI performance. Make sure that you "
                             "have the latest OpenGL drivers installed, if you want to use this option."),
                      { 208, 385, 283, 80 }, juce::Justification::topLeft, 4);
}
