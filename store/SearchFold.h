// Folding for search: case, diacritics and character width are ignored, so that
// "ｄｕｍｍｙ" finds "Dummy" and "cafe" finds "Café". Texts are folded once and then
// searched as plain bytes.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace SearchFold {

// The folded UTF-8 form: compatibility decomposition (which also maps full-width
// letters to half-width ones), combining marks removed, then case folding.
// Japanese voicing marks are kept, so "か" does not find "が".
QByteArray fold(QStringView text);

}  // namespace SearchFold
