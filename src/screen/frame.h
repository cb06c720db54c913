// The static frame: boxes, labelled rows, the footer with its key summary.
#pragma once

void DrawFrame();
