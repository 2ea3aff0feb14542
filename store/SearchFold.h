// Folding for search: case, diacritics and character width are ignored, so that
// "ｄｕｍｍｙ" finds "Dummy", "cafe" finds "Café" and "strasse" finds "Straße".
// Texts are folded once and then searched as plain bytes.
//
// Japanese voicing marks are not diacritics here: they make another letter, as
// a Japanese reader sees it. "か" and "が" do not find each other in either
// direction, while half-width "ｶﾞ" is the same letter as "ガ". A term matches
// whole characters only: it never ends inside a character, so "ガイト" does not
// find "ガイド".
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <utility>

#include <array>

namespace SearchFold {

// The folded UTF-8 form: compatibility decomposition (which also maps full-width
// letters to half-width ones), combining marks removed except the voicing
// marks, which are composed with their kana again, then full case folding.
QByteArray fold(QStringView text);

// The terms of a search text: the pieces between ASCII spaces, blanks around
// the whole trimmed; a full-width space stays inside a term.
QList<QStringView> terms(QStringView query);

// Where the terms occur in a text, as the search finds them (folded, whole
// characters only), told in the text's own UTF-16 positions: start and length,
// in order, overlapping occurrences joined.
QList<std::pair<qsizetype, qsizetype>> matches(QStringView text, const QList<QStringView>& terms);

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
    // Whether the term occurs in this text as whole characters: an occurrence
    // followed by a combining mark ends inside a character and does not count.
    bool contains(const FoldedText& term) const;
};
