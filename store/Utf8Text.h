// A clip's text kept as UTF-8: half the room of UTF-16 for the Latin scripts
// most copies are in, and the form the history document holds, so reading and
// writing the document converts nothing. A long history keeps one for every clip.
//
// A copied text may hold lone UTF-16 surrogates, which have no UTF-8 form; they
// are kept in their three-byte form (as the document reader produces them from
// its \u escapes), so every QString comes back exactly as it went in.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

class Utf8Text final {
public:
    Utf8Text() = default;
    // Implicit: wherever a text is given, a QString serves.
    Utf8Text(const QString& text);  // NOLINT(google-explicit-constructor)

    // Whether bytes are UTF-8 with lone surrogates in their three-byte form (no
    // overlong forms, no bytes out of place, nothing beyond U+10FFFF).
    static bool wellFormed(std::string_view bytes);
    // Such bytes as a text, or nothing when they are not well formed.
    static std::optional<Utf8Text> fromUtf8(std::string_view bytes);
    // Decodes well-formed bytes into a string allocated at its exact size.
    static QString decode(std::string_view bytes);

    QString toString() const;
    // The first `units` UTF-16 units (one more rather than half a surrogate pair),
    // decoding no more of a long text than that.
    QString left(qsizetype units) const;
    const QByteArray& utf8() const { return bytes_; }
    bool isEmpty() const { return bytes_.isEmpty(); }

    friend bool operator==(const Utf8Text&, const Utf8Text&) = default;
    friend bool operator==(const Utf8Text& a, const QString& b) { return a.bytes_ == Utf8Text(b).bytes_; }

private:
    explicit Utf8Text(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }

    QByteArray bytes_;
};

Q_DECLARE_TYPEINFO(Utf8Text, Q_RELOCATABLE_TYPE);
