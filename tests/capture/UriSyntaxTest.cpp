// The RFC 3986 grammar behind telling a link from text.
#include "capture/UriSyntax.h"

#include <gtest/gtest.h>

namespace {

TEST(UriSyntaxTest, AcceptsUrisAndNamesTheirScheme)
{
    struct Case {
        const char16_t* text;
        const char16_t* scheme;  // nullptr: not a URI
    };
    const Case cases[] = {
        {u"https://example.com", u"https"},
        {u"svn+ssh://host/repo", u"svn+ssh"},
        {u"urn:isbn:0451450523", u"urn"},
        {u"file:///tmp/a%20b", u"file"},
        {u"http://192.168.0.1:8080/", u"http"},
        {u"http://[::]/", u"http"},
        {u"http://[fe80::1:2:3:4:5:6]/", u"http"},
        {u"http://[::ffff:192.0.2.1]/", u"http"},
        {u"http://[1:2:3:4:5:6:7:8]/", u"http"},
        {u"http://[v1.fe80::a+en1]/", u"http"},
        {u"http://a@b@c/", nullptr},
        {u"http://[1:2:3:4:5:6:7:8:9]/", nullptr},
        {u"http://[1::2::3]/", nullptr},
        {u"http://[12345::]/", nullptr},
        {u"http://[::1/", nullptr},
        {u"http://host:port/", nullptr},
        {u"1http://example.com", nullptr},
        {u"://example.com", nullptr},
        {u"example.com", nullptr},
        {u"http://exa mple.com", nullptr},
        {u"http://example.com/<script>", nullptr},
        {u"http://example.com/?a=\"b\"", nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const std::optional<QString> scheme = UriSyntax::scheme(text);
        ASSERT_EQ(scheme.has_value(), c.scheme != nullptr);
        if (scheme) {
            EXPECT_EQ(*scheme, QString::fromUtf16(c.scheme));
        }
    }
}

}  // namespace
