/*
 * Builds a titled row of radio GlassButtons bound to an integer index. The constructor makes one
 * button per count, all in one radio group with the row as listener. A click pushes the lit index,
 * and the polling binding uses shownValue and showValue to compare and light buttons. The
 * destructor stops the timer before detaching the listeners.
 */
#include "gui/kit/widgets/RadioButton_Int.h"

namespace
{
constexpr float radioFontFactor = 0.35f;
}

RadioButton_Int::RadioButton_Int (IndexSource target, int count, const juce::String& title,
                                  const juce::StringArray& texts)
    : WidgetBinding<IndexSource> (target),
      titleLabel (title, {})
{
    jassert (count >= 1);
    setBufferedToImage (true);
    addAndMakeVisible (titleLabel);
    titleLabel.setEditable (false, false, false);
    titleLabel.setJustificationType (juce::Justification::centredTop);

    // jmax keeps one button even when the assertion is compiled out. Texts shorter than count
    // leave the extra buttons without captions.
    for (int i = 0; i < juce::jmax (1, count); ++i)
    {
        auto* button = buttons.add (new GlassButton (juce::String()));
        button->setTexts (texts[i], {});
        button->fontFactor = radioFontFactor;
        button->setRadioGroupId (radioGroup);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    startPolling();
    setSize (defaultWidth, defaultHeight);
}

RadioButton_Int::~RadioButton_Int()
{
    stopTimer();
    for (auto* button : buttons)
        button->removeListener (this);
}

void RadioButton_Int::setGlassType (int type)
{
    for (auto* button : buttons)
        button->setType (type);
}

void RadioButton_Int::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto count = buttons.size();
    // The title scales against a 105 px height. At the default 100 px with titleHeight 30, (int)
    // (100 / 105 * 30 * 1.25) = 35.
    const auto t = (int) ((float) H / 105.0f * titleHeight * 1.25f);
    titleLabel.setBounds (0, 0, W, t);

    // The buttons share the width as squares, and the remainder of the division stays empty at the
    // right.
    const auto g = W / count;
    // Buttons start slightly above the title's bottom. At 95 px wide with three buttons, 95 / 216
    // * 10 gives 4, so y = 35 - 4 = 31.
    const auto y = t - (int) ((float) W / (float) (count * 72) * 10.0f);
    for (int i = 0; i < count; ++i)
        buttons[i]->setBounds (i * g, y, g, g);
}

void RadioButton_Int::buttonClicked (juce::Button* button)
{
    // The radio group reports the buttons it switches off as clicks too: only the one that came on counts.
    const auto index = buttons.indexOf (dynamic_cast<GlassButton*> (button));
    if (index >= 0 && button->getToggleState())
        push (index);
}

int RadioButton_Int::shownValue()
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
            return i;
    // Returns -1 while no button is lit.
    return -1;
}

void RadioButton_Int::showValue (const int& index)
{
    // An index outside the row has no button to light: leave the row as it is.
    if (auto* button = buttons[index])
        button->setToggleState (true, juce::dontSendNotification);
}
