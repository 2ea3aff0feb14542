// The fixed, fictitious history the screenshot mode shows: six clips of every
// kind from a few days ago up to a moment ago, and two pinboards.
#pragma once

#include <QImage>

class Sandbox;

namespace SampleHistory {

// A 640 × 400 grey-blue picture with a brown disc in the middle.
QImage picture();
// Makes the pinboards "定型文" and "仕事", records the six clips oldest first,
// dated back from now, and pins the first to "定型文".
void record(Sandbox& sandbox);

}  // namespace SampleHistory
