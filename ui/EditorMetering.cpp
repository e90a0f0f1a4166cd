#include "BaseAudioProcessorEditor.h"

// The 33 ms metering tick: drains the level queues and feeds the meters,
// needles, make-up knobs and band display. Filled in with the metering work.
void BaseAudioProcessorEditor::timerCallback()
{
}
