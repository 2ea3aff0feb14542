// A text clip as the history document holds it, for tests that write a history
// before the program reads it.
#pragma once

#include "store/Clip.h"

inline Clip textClip(const QString& text, double date)
{
    Clip clip;
    clip.id = QUuid::createUuid();
    clip.text = text;
    clip.sig = text;
    clip.date = date;
    return clip;
}
