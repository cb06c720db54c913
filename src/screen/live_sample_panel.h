// The live sample in the side area beside the screen, for the selected grid
// cell; the console shows it where the terminal has room.
#pragma once

#include <cstdint>

#include "screen/live_sample.h"

// Draws the sample of gColorSet with the element of cell (sIndex, sWhich)
// marked. The command loop and edit mode call it whenever they draw the
// selected cell, so it follows every step, load and move at once.
void DrawLiveSamplePanel(std::int16_t sIndex, std::int16_t sWhich);

// The sample that DrawLiveSamplePanel draws for that cell, as it would be now.
LiveSample CurrentLiveSample(std::int16_t sIndex, std::int16_t sWhich);

// The vision the sample is shown as (its selector's choice); the editor's
// own screen keeps the true colours whatever it is. Normal at start.
void SetSampleVision(Deficiency vision);
Deficiency SampleVision();
