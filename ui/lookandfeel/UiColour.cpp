#include "UiColour.h"

juce::Colour uiColour (int id)
{
    switch (id)
    {
        case 1:
            return juce::Colour (0xff222325);
        case 3:
            return juce::Colour (0xffa0e7e5);
        case 4:
            return juce::Colour (0xff5799ef);
        case 5:
            return juce::Colour (0xff38c25a);
        case 6:
            return juce::Colour (0xff9f545b);
        case 7:
            return juce::Colour (0xff1e1f21);
        case 9:
            return juce::Colour (0xffa0e7e5);
        case 10:
            return juce::Colours::black.brighter (0.3f);
        case 11:
            return juce::Colours::grey;
        case 13:
            return juce::Colours::whitesmoke.withAlpha (0.7f);
        case 14:
            return juce::Colours::whitesmoke.darker (0.5f);
        default:
            return juce::Colours::black;
    }
}
