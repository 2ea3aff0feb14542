// The generic URI syntax of RFC 3986, used to tell a copied address from text.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class UriSyntax final {
public:
    UriSyntax() = delete;

    // The scheme when the whole text is a URI with one: scheme ":" hier-part,
    // optionally "?" query and "#" fragment, in ASCII as RFC 3986 writes it.
    static std::optional<QString> scheme(QStringView text);
};
