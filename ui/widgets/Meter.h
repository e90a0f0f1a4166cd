#pragma once

#include "LinearGainMeter.h"
#include "LinearGainReductionMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
    /** The master meter: a left and a right bar in a framed body with a scale.

        Minimal version: the members and setters the editor uses, bars placed
        plainly; body, scale and read-outs arrive with the metering work.
    */
    class Meter : public juce::Component
    {
    public:
        Meter()
        {
            addAndMakeVisible (reductionMeter);
            addAndMakeVisible (leftBar);
            addAndMakeVisible (rightBar);
        }

        ~Meter() override = default;

        void paint (juce::Graphics&) override {}

        void resized() override
        {
            auto area = getLocalBounds().reduced (getWidth() / 4, getHeight() / 46);
            leftBar.setBounds (area.removeFromLeft (area.getWidth() / 3));
            rightBar.setBounds (area.removeFromRight (area.getWidth() / 2));
        }

        void setLevels (float leftDb, float rightDb)
        {
            leftBar.level = leftDb;
            leftBar.repaint();
            rightBar.level = rightDb;
            rightBar.repaint();
            repaint();
        }

        void setBarColour (juce::Colour c)
        {
            barColour = c;
            leftBar.barColour = c;
            leftBar.repaint();
            rightBar.barColour = c;
            rightBar.repaint();
        }

        juce::Colour backgroundColour { juce::Colours::black };
        juce::Colour textColour { juce::Colours::grey };
        juce::Colour barColour { 0xffa0e7e5 };
        LinearGainMeter leftBar, rightBar;
        LinearGainReductionMeter reductionMeter;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
    };
} // namespace Gui
