// Checks screenshots of the program's window against the geometry the editor's tables give.
//
//   qarn_shot_check layers SHOT.png [frame=B,T] [tick=N] WORDS...
//       The content area (the image less a border of B pixels and a title bar of T) has the
//       editor's size for the view; in each meter the printed tick N (default: one per meter
//       type) shows ink where the face puts it; outside the meters the panel is not bare black
//       (not checked in the meters-only view with HideAll).
//   qarn_shot_check needle SILENT.png TONE.png tick=N [frame=B,T] [limit=L] WORDS...
//       Finds each meter's needle as the difference of the two screenshots, fits its centre
//       line and reports how far, as a needle position, it passes from tick N's midpoint; fails
//       beyond L (default 0.01). The tick must show ink in SILENT.
//   qarn_shot_check has-meters SHOT.png [frame=B,T] WORDS...
//       Exit 0 when the content has the view's size and the first meter's face is printed.
//   qarn_shot_check capture WINDOW OUT.png [settle=MS]
//       Writes the X window's content (WINDOW: its id) as a PNG; with settle, waits up to MS
//       milliseconds for two grabs 150 ms apart to agree first (exit 3 when they never did).
//
// WORDS are the NAME=VALUE words that seeded the program's state (size=5 ShowDualMeters=1 ...).

#include "ShotGeometry.h"
#include "WindowCapture.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace
{
constexpr float clearInk = 48.0f;   // a printed tick differs from the face by more than this
constexpr float needleDiff = 40.0f; // a needle pixel differs from the silent shot by more
constexpr float positionPerRadian = 1.0f / 2.47f;

struct Args
{
    juce::StringArray files, words;
    juce::Point<int> frame { 1, 27 }; // JUCE's document window: 1-pixel border, 26-pixel title bar
    juce::String tick;
    float limit = 0.01f;
    int settleMs = 0;
};

Args parseArgs (const juce::StringArray& rest)
{
    Args a;
    for (auto& s : rest)
    {
        if (s.startsWith ("frame="))
        {
            const auto parts = juce::StringArray::fromTokens (s.fromFirstOccurrenceOf ("=", false, false), ",", "");
            a.frame = { parts[0].getIntValue(), parts[1].getIntValue() };
        }
        else if (s.startsWith ("tick="))
            a.tick = s.fromFirstOccurrenceOf ("=", false, false);
        else if (s.startsWith ("limit="))
            a.limit = s.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
        else if (s.startsWith ("settle="))
            a.settleMs = s.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        else if (s.containsChar ('='))
            a.words.add (s);
        else
            a.files.add (s);
    }
    return a;
}

float difference (juce::Colour a, juce::Colour b)
{
    return static_cast<float> (std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                           std::abs (a.getBlue() - b.getBlue()) }));
}

// A decoded screenshot seen through the content origin.
class Content
{
public:
    Content (juce::Image img, juce::Point<int> frame)
        : image (std::move (img)),
          origin (frame)
    {
        if (image.isValid())
            size = { image.getWidth() - 2 * frame.x, image.getHeight() - frame.y - frame.x };
    }

    bool isValid() const { return image.isValid() && size.x > 0 && size.y > 0; }
    juce::Point<int> getSize() const { return size; }

    juce::Colour at (int x, int y) const
    {
        if (x < 0 || y < 0 || x >= size.x || y >= size.y)
            return juce::Colours::black;
        return image.getPixelAt (x + origin.x, y + origin.y);
    }

private:
    juce::Image image;
    juce::Point<int> origin, size;
};

juce::Image load (const juce::String& path)
{
    auto image = juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    if (! image.isValid())
        std::cout << "cannot read " << path << std::endl;
    return image.convertedToFormat (juce::Image::ARGB);
}

juce::String defaultTick (const shot::View& view)
{
    // Labelled ticks well away from a needle at the VU "0" or at rest; on the RMS face the third
    // major tick, whose number depends on the compensation.
    if (view.meterType == 2)
        return shot::rmsMajorNumber (view.rmsCompensation, 2);
    return view.meterType == 0 ? "-10" : "-20";
}

// How clearly a point of the tick differs from the plain face around it: the strongest ink
// within half a stroke of the point against the median colour of a ring around it.
float inkAtPoint (const Content& content, const shot::Layout& layout, int meter, const shot::Tick& tick,
                  juce::Point<float> units)
{
    const auto centre = layout.facePoint (meter, units);
    const auto unit = layout.faceScale (meter);

    const auto ring = std::max (5.0f, 18.0f * unit);
    std::vector<int> reds, greens, blues;
    for (int i = 0; i < 64; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 64.0f;
        const auto c = content.at (static_cast<int> (std::floor (centre.x + ring * std::cos (a))),
                                   static_cast<int> (std::floor (centre.y + ring * std::sin (a))));
        reds.push_back (c.getRed());
        greens.push_back (c.getGreen());
        blues.push_back (c.getBlue());
    }
    auto median = [] (std::vector<int>& v)
    {
        std::nth_element (v.begin(), v.begin() + static_cast<long> (v.size() / 2), v.end());
        return static_cast<juce::uint8> (v[v.size() / 2]);
    };
    const auto face = juce::Colour (median (reds), median (greens), median (blues));

    const auto reach = std::max (1.0f, 0.5f * tick.strokeUnits * unit + 0.75f);
    float best = 0.0f;
    for (auto y = static_cast<int> (std::floor (centre.y - reach));
         y <= static_cast<int> (std::ceil (centre.y + reach)); ++y)
        for (auto x = static_cast<int> (std::floor (centre.x - reach));
             x <= static_cast<int> (std::ceil (centre.x + reach)); ++x)
            if (juce::Point<float> (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f)
                    .getDistanceFrom (centre)
                <= reach)
                best = std::max (best, difference (content.at (x, y), face));
    return best;
}

// The tick is printed where the table puts it: ink at its midpoint and at 30 % and 70 % of its
// length (a number or another mark that happens to cover the midpoint does not pass).
float inkAt (const Content& content, const shot::Layout& layout, int meter, const shot::Tick& tick)
{
    auto ink = inkAtPoint (content, layout, meter, tick, tick.midpoint());
    for (auto t : { 0.3f, 0.7f })
        ink = std::min (ink, inkAtPoint (content, layout, meter, tick, tick.inner + (tick.outer - tick.inner) * t));
    return ink;
}

bool checkSize (const Content& content, const shot::Layout& layout)
{
    const auto expected = layout.editorSize();
    const auto actual = content.getSize();
    std::cout << "content " << actual.x << " x " << actual.y << ", editor table " << expected.x << " x " << expected.y
              << (actual == expected ? " ok" : " WRONG") << std::endl;
    return actual == expected;
}

bool resolveTick (const shot::View& view, const juce::String& number, shot::Tick& tick)
{
    if (shot::findTick (view.meterType, view.rmsCompensation, number, tick))
        return true;
    std::cout << "meter type " << view.meterType << " prints no tick \"" << number << "\"" << std::endl;
    return false;
}

// Share of the content outside the meter units that is not (nearly) black.
float panelCover (const Content& content, const shot::Layout& layout)
{
    const auto size = content.getSize();
    long lit = 0, total = 0;
    for (int y = 0; y < size.y; y += 2)
        for (int x = 0; x < size.x; x += 2)
        {
            auto inMeter = false;
            for (int m = 0; m < layout.meterCount(); ++m)
                inMeter = inMeter || layout.meterUnit (m).contains (x, y);
            if (inMeter)
                continue;
            ++total;
            if (difference (content.at (x, y), juce::Colours::black) > 24.0f)
                ++lit;
        }
    return total == 0 ? 1.0f : static_cast<float> (lit) / static_cast<float> (total);
}

int layers (const Args& args)
{
    if (args.files.size() != 1)
        return 2;
    const auto view = shot::View::fromWords (args.words);
    const shot::Layout layout (view);
    const Content content (load (args.files[0]), args.frame);
    if (! content.isValid())
        return 1;

    std::cout << view.describe() << std::endl;
    auto ok = checkSize (content, layout);

    shot::Tick tick;
    if (! resolveTick (view, args.tick.isNotEmpty() ? args.tick : defaultTick (view), tick))
        return 1;
    for (int m = 0; m < layout.meterCount(); ++m)
    {
        const auto ink = inkAt (content, layout, m, tick);
        const auto at = layout.facePoint (m, tick.midpoint());
        std::cout << "meter " << m << ": tick \"" << tick.name << "\" at (" << juce::String (at.x, 1) << ", "
                  << juce::String (at.y, 1) << "): ink " << ink << (ink > clearInk ? " ok" : " MISSING") << std::endl;
        ok = ok && ink > clearInk;
    }

    if (view.metersOnly && view.hideAll)
        std::cout << "panel: not checked (meters only, HideAll)" << std::endl;
    else
    {
        const auto cover = panelCover (content, layout);
        std::cout << "panel: " << juce::String (cover * 100.0f, 1) << " % of the area outside the meters is drawn"
                  << (cover > 0.5f ? " ok" : " BARE") << std::endl;
        ok = ok && cover > 0.5f;
    }
    return ok ? 0 : 1;
}

int hasMeters (const Args& args)
{
    if (args.files.size() != 1)
        return 2;
    const auto view = shot::View::fromWords (args.words);
    const shot::Layout layout (view);
    const Content content (load (args.files[0]), args.frame);
    shot::Tick tick;
    if (! content.isValid() || content.getSize() != layout.editorSize()
        || ! shot::findTick (view.meterType, view.rmsCompensation, defaultTick (view), tick))
        return 1;
    return inkAt (content, layout, 0, tick) > clearInk ? 0 : 1;
}

int capture (const Args& args)
{
    if (args.files.size() != 2)
        return 2;
    const shot::WindowCapture screen;
    if (! screen.isValid())
    {
        std::cout << "no display" << std::endl;
        return 1;
    }
    const auto window = static_cast<unsigned long> (args.files[0].getLargeIntValue());
    auto settled = true;
    const auto image = args.settleMs > 0 ? screen.grabSettled (window, args.settleMs, settled) : screen.grab (window);
    if (! image.isValid())
    {
        std::cout << "cannot read window " << args.files[0] << std::endl;
        return 1;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args.files[1]);
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cout << "cannot write " << args.files[1] << std::endl;
        return 1;
    }
    return settled ? 0 : 3;
}

struct LineFit
{
    juce::Point<double> centre, direction; // direction points from the pivot towards the tip
    double spread = 0.0;                   // rms distance of the pixels from the line
    int pixels = 0;
};

struct Sample
{
    double x, y, w;
};

LineFit fitLine (const std::vector<Sample>& samples)
{
    LineFit fit;
    double sw = 0, sx = 0, sy = 0;
    for (auto& s : samples)
    {
        sw += s.w;
        sx += s.w * s.x;
        sy += s.w * s.y;
    }
    if (sw <= 0)
        return fit;
    fit.centre = { sx / sw, sy / sw };
    double cxx = 0, cyy = 0, cxy = 0;
    for (auto& s : samples)
    {
        const auto dx = s.x - fit.centre.x, dy = s.y - fit.centre.y;
        cxx += s.w * dx * dx;
        cyy += s.w * dy * dy;
        cxy += s.w * dx * dy;
    }
    // Principal axis of the weighted pixel cloud.
    const auto angle = 0.5 * std::atan2 (2.0 * cxy, cxx - cyy);
    fit.direction = { std::cos (angle), std::sin (angle) };
    if (fit.direction.y > 0)
        fit.direction = -fit.direction;

    double sd = 0;
    for (auto& s : samples)
    {
        const auto d = (s.x - fit.centre.x) * fit.direction.y - (s.y - fit.centre.y) * fit.direction.x;
        sd += s.w * d * d;
    }
    fit.spread = std::sqrt (sd / sw);
    fit.pixels = static_cast<int> (samples.size());
    return fit;
}

double distanceToLine (const LineFit& fit, double x, double y)
{
    return std::abs ((x - fit.centre.x) * fit.direction.y - (y - fit.centre.y) * fit.direction.x);
}

int needle (const Args& args)
{
    if (args.files.size() != 2 || args.tick.isEmpty())
        return 2;
    const auto view = shot::View::fromWords (args.words);
    const shot::Layout layout (view);
    const Content silent (load (args.files[0]), args.frame), tone (load (args.files[1]), args.frame);
    if (! silent.isValid() || ! tone.isValid())
        return 1;

    std::cout << view.describe() << ", tick \"" << args.tick << "\"" << std::endl;
    auto ok = checkSize (silent, layout) && checkSize (tone, layout);

    shot::Tick tick;
    if (! resolveTick (view, args.tick, tick))
        return 1;

    for (int m = 0; m < layout.meterCount(); ++m)
    {
        const auto ink = inkAt (silent, layout, m, tick);
        const auto target = layout.facePoint (m, tick.midpoint());
        std::cout << "meter " << m << ": tick midpoint (" << juce::String (target.x, 1) << ", "
                  << juce::String (target.y, 1) << "), ink " << ink << (ink > clearInk ? "" : " MISSING");
        ok = ok && ink > clearInk;

        // The pixels the tone changed, seen from the pivot: at 0.2 to 0.95 of the needle's
        // length (0.75 for RMS, whose peak ring and marker also follow the tone), above the
        // pivot, and away from the needle's resting place (which the silent shot shows).
        const auto length = layout.needleLength (m);
        const auto pivotGuess = layout.pivot (m, 0.5f);
        const auto outer = (view.meterType == 2 ? 0.75f : 0.95f) * length;
        const auto restAngle = shot::needleAngle (shot::restPosition (view.meterType));
        const auto area = layout.meterUnit (m);

        std::vector<Sample> samples;
        for (int y = area.getY(); y < static_cast<int> (pivotGuess.y); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto d = difference (silent.at (x, y), tone.at (x, y));
                if (d <= needleDiff)
                    continue;
                const auto px = static_cast<float> (x) + 0.5f, py = static_cast<float> (y) + 0.5f;
                const auto r = juce::Point<float> (px, py).getDistanceFrom (pivotGuess);
                const auto a = std::atan2 (px - pivotGuess.x, pivotGuess.y - py);
                if (r < 0.2f * length || r > outer || std::abs (a - restAngle) < 0.2f)
                    continue;
                samples.push_back ({ px, py, d });
            }

        LineFit fit = fitLine (samples);
        for (int round = 0; round < 3 && fit.pixels > 0; ++round)
        {
            const auto keep = std::max (2.0, 3.0 * fit.spread);
            std::vector<Sample> near;
            for (auto& s : samples)
                if (distanceToLine (fit, s.x, s.y) <= keep)
                    near.push_back (s);
            fit = fitLine (near);
        }

        if (fit.pixels < static_cast<int> (0.3f * length))
        {
            std::cout << ": no needle found (" << fit.pixels << " changed pixels)" << std::endl;
            ok = false;
            continue;
        }

        // The needle turns about a pivot at half the needle area's width below its top edge:
        // where the fitted line crosses that height.
        const auto pivotY = static_cast<double> (pivotGuess.y);
        const auto t = (pivotY - fit.centre.y) / fit.direction.y;
        const juce::Point<double> pivot { fit.centre.x + t * fit.direction.x, pivotY };
        const auto needleAngle = std::atan2 (fit.direction.x, -fit.direction.y);
        const auto tickAngle = std::atan2 (target.x - pivot.x, pivot.y - target.y);
        const auto error = (tickAngle - needleAngle) * positionPerRadian;
        const auto miss = distanceToLine (fit, target.x, target.y);

        std::cout << "; needle " << fit.pixels << " px, spread " << juce::String (fit.spread, 2) << " px, pivot ("
                  << juce::String (pivot.x, 1) << ", " << juce::String (pivot.y, 1) << "), angle "
                  << juce::String (juce::radiansToDegrees (needleAngle), 2) << " deg; misses the midpoint by "
                  << juce::String (miss, 2) << " px = " << juce::String (error, 4) << " of needle position"
                  << (std::abs (error) <= args.limit ? " ok" : " TOO FAR") << std::endl;
        ok = ok && std::abs (error) <= args.limit;
    }
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray all (argv + 1, argc - 1);
    const auto command = all[0];
    all.remove (0);
    const auto args = parseArgs (all);

    int rc = 2;
    if (command == "layers")
        rc = layers (args);
    else if (command == "needle")
        rc = needle (args);
    else if (command == "has-meters")
        rc = hasMeters (args);
    else if (command == "capture")
        rc = capture (args);
    if (rc == 2)
        std::cerr << "usage: see the comment at the top of ShotCheck.cpp" << std::endl;
    return rc;
}
