/*
 * Defines the one shared colour set, which DoCount edits in place.
 */
#include "colorset/color_set.h"

ColorSet gColorSet;
