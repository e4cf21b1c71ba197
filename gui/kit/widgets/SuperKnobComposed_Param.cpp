/*
 * Builds the composed trim control and binds its value label to the parameter's text.
 * HostValueTextSource strips the unit on read, and on write parses typed text, limits it and
 * assigns it. The polling binding shows the read text, and an edited label is pushed back through
 * write. resized scales every child from the 175-pixel reference width.
 */
#include "gui/kit/widgets/SuperKnobComposed_Param.h"

#include "BinaryData.h"
#include "engine/NumberText.h"

namespace
{
constexpr float shadowAlpha = 0.35f;

// Decoded on first use and kept for the rest of the process.
const juce::Image& knobShadow()
{
    // The static decodes the PNG on the first call, and every knob shares it afterwards.
    static const juce::Image image =
        juce::ImageCache::getFromMemory (BinaryData::KnobShadow_png, BinaryData::KnobShadow_pngSize);
    return image;
}
} // namespace

juce::String HostValueTextSource::withoutUnit (const juce::String& text)
{
    const auto last = text.getLastCharacter();
    // A last B, z or s is taken as a three-character unit, so "-3.0 dB" becomes "-3.0". Texts
    // shorter than four characters become empty; for example, "3 s" becomes empty.
    if (last == 'B' || last == 'z' || last == 's')
        return text.length() < 4 ? juce::String() : text.dropLastCharacters (3);
    // "50 %" becomes "50".
    if (last == '%')
        return text.dropLastCharacters (2);
    return text;
}

void HostValueTextSource::write (const juce::String& typed) const
{
    // Limited in double, before the narrowing to float; the parameter snaps it to its grid.
    const auto& range = param->getNormalisableRange();
    const auto v = NumberText::readTyped (typed);
    *param = (float) juce::jlimit ((double) range.start, (double) range.end, v);
}

SuperKnobComposed_Param::SuperKnobComposed_Param (TrimParameter* parameter, const float* defaultValue)
    : WidgetBinding<HostValueTextSource> (HostValueTextSource { parameter }),
      param (parameter)
{
    setBufferedToImage (true);

    // The children are added in this order, so each paints over the ones before it.
    titleLabel = std::make_unique<Label_Orvandell> (param->getName (256), juce::String());
    titleLabel->setEditable (false, false, false);
    titleLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    titleLabel->setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (*titleLabel);

    shadowImage = std::make_unique<juce::ImageComponent>();
    shadowImage->setImage (knobShadow());
    shadowImage->setAlpha (shadowAlpha);
    shadowImage->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*shadowImage);

    dome = std::make_unique<ChickenheadDome>();
    addAndMakeVisible (*dome);

    knob = std::make_unique<FilmstripSliderComposed_Param> (param, defaultValue);
    addAndMakeVisible (*knob);

    valueLabel = std::make_unique<Label_Orvandell>();
    addAndMakeVisible (*valueLabel);
    // The destructor stops the timer first and then removes this listener.
    valueLabel->addListener (this);

    setSize (referenceWidth, referenceHeight);
    startPolling();
}

SuperKnobComposed_Param::~SuperKnobComposed_Param()
{
    stopTimer();
    valueLabel->removeListener (this);
}

void SuperKnobComposed_Param::setLabelText (const juce::String& text)
{
    titleLabel->setText (text, juce::dontSendNotification);
}

void SuperKnobComposed_Param::resized()
{
    const auto W = getWidth(), H = getHeight();
    // All sizes follow the width, so at 175 px the scale is 1.
    scale = (float) W / (float) referenceWidth;

    // At scale 1 the title is (int) (34 * 1.106) = 37 px.
    const auto t = (int) (scale * titleHeight * 1.106f);
    titleLabel->setBounds (0, 0, W, t);

    // At scale 1, (int) (4 * 1.1 + 37) + 5 = 41 + 5 = 46, so the shadow starts just under the
    // title.
    const auto y = (int) ((38.0f - titleHeight) * scale * 1.1f + (float) t) + (int) (5.0f * scale);
    shadowImage->setBounds (0, y, W, W);

    const auto g = (int) (scale * 26.0f);
    const auto s = W - 2 * g;
    // The square is centred with a 26 px margin at scale 1. That makes it 123 px at (26, 33) in
    // 175 x 189.
    const juce::Rectangle<int> square ((W - s) / 2, (H - s) / 2, s, s);
    dome->setBounds (square);
    knob->setBounds (square);

    const auto v = (int) (scale * valueHeight);
    // At scale 1 the value label is 32 px high at the bottom, at x 41 with width 93, which is 15
    // px further in than the knob on each side.
    valueLabel->setBounds (g + (int) (15.0f * scale), H - v, s - (int) (30.0f * scale), v);
}

void SuperKnobComposed_Param::labelTextChanged (juce::Label* label)
{
    // Only edits of the value label reach the parameter. showValue sets the text without
    // notification, so polled updates never come back here.
    if (label == valueLabel.get())
        push (valueLabel->getText());
}
