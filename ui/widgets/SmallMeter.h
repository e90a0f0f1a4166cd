#pragma once

#include "LinearGainMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
    /** A band's level bar in a small frame.

        Minimal version: the members and setters the editor and the band panel
        use; the frame drawing arrives with the metering work.
    */
    class SmallMeter : public juce::Component
    {
    public:
        SmallMeter()
        {
            addAndMakeVisible (bar);
            bar.showPeak = true;
            bar.peakLineThickness = 2.0f;
        }

        ~SmallMeter() override = default;

        void paint (juce::Graphics&) override {}

        void resized() override
        {
            const auto mx = (int) (getWidth() * 0.25);
            const auto my = (int) (getWidth() * 0.2);
            bar.setBounds (mx, my, juce::jmax (0, getWidth() - 2 * mx), juce::jmax (0, getHeight() - 2 * my));
        }

        void setLevel (float db)
        {
            bar.level = db;
            bar.repaint();
            repaint();
        }

        void setBarColour (juce::Colour c)
        {
            barColour = c.darker (0.4f);
            repaint();
        }

        void setActive (bool on)
        {
            if (on)
            {
                barColour = barColour.withAlpha ((juce::uint8) 0xff);
                bar.barColour = barColour;
            }
            else
            {
                dimmedBarColour = barColour.withAlpha ((juce::uint8) 0x80);
                bar.barColour = dimmedBarColour;
            }

            bar.repaint();
            repaint();
        }

        juce::Colour frameColour { juce::Colours::black };
        juce::Colour barColour;
        juce::Colour dimmedBarColour;
        LinearGainMeter bar;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallMeter)
    };
} // namespace Gui
