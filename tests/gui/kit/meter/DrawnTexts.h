#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <utility>
#include <vector>

namespace qarn::test
{
// A text as a painter printed it: its characters (spaces are not drawn) and the box its glyphs
// cover, in the painter's pixels.
struct DrawnText
{
    juce::String text;
    juce::Rectangle<float> bounds;
};

// A software renderer that also notes every glyph it draws. A text starts at each setFont, which
// Graphics::setFont calls: painters that set the font before every text give one entry per text.
class TextRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TextRecorder (const juce::Image& image)
        : juce::LowLevelGraphicsSoftwareRenderer (image)
    {
    }

    void setFont (const juce::Font& font) override
    {
        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
        runs.push_back ({ font, {} });
    }

    void drawGlyph (int glyph, const juce::AffineTransform& transform) override
    {
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
        if (runs.empty())
            runs.push_back ({ getFont(), {} });
        runs.back().glyphs.push_back ({ glyph, transform });
    }

    std::vector<DrawnText> texts() const
    {
        std::vector<DrawnText> result;
        for (const auto& run : runs)
        {
            if (run.glyphs.empty())
                continue;
            // Glyph numbers back to characters, through the font's own mapping.
            std::map<int, juce::juce_wchar> characters;
            for (juce::juce_wchar c = 33; c < 127; ++c)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                run.font.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
                if (glyphs.size() == 1)
                    characters.emplace (glyphs[0], c);
            }
            DrawnText drawn;
            const auto height = run.font.getHeight();
            for (const auto& [glyph, transform] : run.glyphs)
            {
                const auto found = characters.find (glyph);
                drawn.text += found != characters.end() ? juce::String::charToString (found->second) : "?";
                juce::Path outline;
                run.font.getTypefacePtr()->getOutlineForGlyph (glyph, outline);
                outline.applyTransform (juce::AffineTransform::scale (height * run.font.getHorizontalScale(), height)
                                            .followedBy (transform));
                drawn.bounds =
                    drawn.bounds.isEmpty() ? outline.getBounds() : drawn.bounds.getUnion (outline.getBounds());
            }
            result.push_back (drawn);
        }
        return result;
    }

private:
    struct Run
    {
        juce::Font font;
        std::vector<std::pair<int, juce::AffineTransform>> glyphs;
    };
    std::vector<Run> runs;
};

// The texts a component's own paint draws, at its size.
template <typename PaintableComponent>
std::vector<DrawnText> textsDrawnBy (PaintableComponent& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    TextRecorder recorder (image);
    juce::Graphics g (recorder);
    component.paint (g);
    return recorder.texts();
}
} // namespace qarn::test
