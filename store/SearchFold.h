// Folding for search: case, diacritics and character width are ignored, so that
// "ｄｕｍｍｙ" finds "Dummy" and "cafe" finds "Café". Texts are folded once and then
// searched as plain bytes.
#pragma once

#include <QByteArray>
#include <QStringView>

#include <array>

namespace SearchFold {

// The folded UTF-8 form: compatibility decomposition (which also maps full-width
// letters to half-width ones), combining marks removed, then case folding.
// Japanese voicing marks are kept, so "か" does not find "が".
QByteArray fold(QStringView text);

}  // namespace SearchFold

// A folded text together with the set of adjacent byte pairs it holds (hashed
// into 512 bits). A term whose pairs are not all in a text cannot be in it, so
// a search over a long history reads few texts at all.
struct FoldedText {
    QByteArray bytes;
    std::array<quint64, 8> pairs{};

    static FoldedText of(QStringView text);
    // False when the term cannot occur in this text; true when it may.
    bool mayContain(const FoldedText& term) const;
    // Whether the term occurs in this text.
    bool contains(const FoldedText& term) const;
};
