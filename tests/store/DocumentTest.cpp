// The history document: what is written, what a reader tolerates, what it rejects.
#include "store/Document.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The JSON literals below spell this id out, so a decoded clip can be compared with it.
const QUuid clipId = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QUuid boardId = QUuid::fromString(QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"));

// Sets every optional field, so a field that the encoder or decoder forgets makes the round trip
// unequal.
Clip fullClip()
{
    Clip clip;
    clip.id = clipId;
    clip.kind = Kind::image;
    // Quotes, newline, tab, backslash and a control character all have to be escaped in a JSON
    // string, next to text that is not ASCII.
    clip.text = QStringLiteral("架空の \"引用\"\n\t\\ \x01 end");
    clip.sig = QStringLiteral("img:abc");
    clip.rich = QStringLiteral("R.rtf");
    clip.image = QStringLiteral("I.png");
    clip.width = 640;
    clip.height = -3;
    clip.app = QStringLiteral("org.gnome.TextEditor");
    clip.appName = QStringLiteral("テキストエディター");
    // More digits than a double holds: the value written must lead back to the same double, not to
    // a rounded one.
    clip.date = 787654321.123456789;
    clip.board = boardId;
    clip.title = QStringLiteral("架空のロゴ");
    clip.primary = true;
    return clip;
}

QByteArray withClip(const char* clipObject)
{
    // Both arrays are required in a document, so the empty boards are needed for the clip to be
    // what decides.
    return QByteArray(R"({"clips":[)") + clipObject + R"(],"boards":[]})";
}

}  // namespace

TEST(Document, RoundTripKeepsEveryFieldAndOrder)
{
    // The optional fields stay unset here and must come back unset, not as empty strings or zeros.
    Clip minimal;
    minimal.id = QUuid::createUuid();
    minimal.text = QStringLiteral("plain");
    minimal.sig = minimal.text;
    // This sum is 0.30000000000000004, which takes 17 significant digits; written with 15 it would
    // come back as 0.3 and compare unequal.
    minimal.date = 0.1 + 0.2;
    const QList<Clip> clips = {fullClip(), minimal};
    const QList<Board> boards = {{boardId, QStringLiteral("仕事"), 1}, {QUuid::createUuid(), QStringLiteral("定型文"), 7}};

    const auto decoded = DocumentCodec::decode(DocumentCodec::encode(clips, boards));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->clips, clips);
    EXPECT_EQ(decoded->boards, boards);
}

TEST(Document, WritesCompactlyWithOnlyPresentKeysAndUpperCaseIds)
{
    Clip clip;
    clip.id = clipId;
    clip.text = QStringLiteral("a");
    clip.sig = QStringLiteral("a");
    clip.date = 86400;
    const QByteArray bytes = DocumentCodec::encode({clip}, {});
    // The clip's own texts contain no blanks, so a space or newline found here could only be
    // formatting.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(' '));

    const QJsonObject object = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("clips"))[0].toObject();
    // QJsonObject sorts its keys, so this checks which keys are present, not the order they were
    // written in. An unset optional is left out, and so is primary when it is false.
    EXPECT_EQ(object.keys(), (QStringList{"date", "id", "kind", "sig", "text"}));
    // QUuid::toString() gives lower case in braces by default, so the document's form has to be
    // made on purpose.
    EXPECT_EQ(object.value(QStringLiteral("id")).toString(), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(object.value(QStringLiteral("date")).toDouble(), 86400.0);
}

TEST(Document, ToleratesNullsMissingOptionalsUnknownKeysAndLowerCaseIds)
{
    // A null counts as a missing key, an unknown member is skipped with everything nested in it,
    // and a height may come without a width.
    const auto decoded = DocumentCodec::decode(withClip(
        R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","kind":"text","text":"t","sig":"t","date":0,)"
        R"("title":null,"board":null,"extra":{"x":[1]},"height":12})"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->clips.size(), 1);
    const Clip& clip = decoded->clips.first();
    // Ids are compared as values, so the lower-case spelling equals clipId.
    EXPECT_EQ(clip.id, clipId);
    EXPECT_FALSE(clip.title);
    EXPECT_FALSE(clip.board);
    EXPECT_FALSE(clip.width);
    EXPECT_EQ(clip.height, 12);
    // Documents written before clips of the primary selection were marked.
    EXPECT_FALSE(clip.primary);
}

TEST(Document, RejectsTheWholeDocument)
{
    const char* const valid = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1})";
    // The clip cases below vary this one. As it decodes, a refusal comes from the changed part and
    // not from something they share.
    ASSERT_TRUE(DocumentCodec::decode(withClip(valid)));

    // The rule is the label printed when a document that should be refused is accepted.
    const struct {
        const char* rule;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", QByteArray("{架空")},
        {"not an object", QByteArray("[]")},
        {"boards missing", QByteArray(R"({"clips":[]})")},
        {"clips missing", QByteArray(R"({"boards":[]})")},
        {"clips not an array", QByteArray(R"({"clips":{},"boards":[]})")},
        {"unknown kind", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"Text","text":"t","sig":"t","date":1})")},
        {"id missing", withClip(R"({"kind":"text","text":"t","sig":"t","date":1})")},
        {"id not a UUID", withClip(R"({"id":"6F9619FF8B86D011B42D00C04FC964FF","kind":"text","text":"t","sig":"t","date":1})")},
        {"id in braces", withClip(R"({"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","kind":"text","text":"t","sig":"t","date":1})")},
        {"text a number", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":1,"sig":"t","date":1})")},
        {"date a string", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":"1"})")},
        {"width fractional", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1,"width":1.5})")},
        {"width too large", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1,"width":1e30})")},
        {"title a number", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1,"title":5})")},
        {"primary a string", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1,"primary":"yes"})")},
        {"board not a UUID", withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":1,"board":"x"})")},
        {"clip not an object", withClip("3")},
        {"board color fractional", QByteArray(R"({"clips":[],"boards":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"n","color":0.5}]})")},
        {"raw control character in a string", withClip("{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"kind\":\"text\",\"text\":\"a\x01\",\"sig\":\"t\",\"date\":1}")},
        {"invalid UTF-8", withClip("{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"kind\":\"text\",\"text\":\"\xff\",\"sig\":\"t\",\"date\":1}")},
        {"trailing garbage", QByteArray(R"({"clips":[],"boards":[]} x)")},
        {"unknown member malformed", QByteArray(R"({"clips":[],"boards":[],"x":[1,}")")},
        {"deeply nested unknown member", QByteArray(R"({"clips":[],"boards":[],"x":)") + QByteArray(5000, '[') + QByteArray(5000, ']') + "}"},
        {"board name missing", QByteArray(R"({"clips":[],"boards":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","color":0}]})")},
    };
    // One bad clip or board refuses the document as a whole; the decoder returns no partial
    // history.
    for (const auto& c : cases)
        EXPECT_FALSE(DocumentCodec::decode(c.bytes)) << c.rule;
}

TEST(Document, OddTextsSurviveARoundTrip)
{
    Clip clip;
    clip.id = clipId;
    clip.text = QString(QChar(0xDE8B)) + QStringLiteral("\u0000\u001F😀\"\\/");
    // The other half of a pair, a high surrogate with nothing after it.
    clip.sig = QString(QChar(0xD800));
    clip.date = -1e300;
    const auto decoded = DocumentCodec::decode(DocumentCodec::encode({clip}, {}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->clips.value(0), clip);

    // The key "text" occurs twice and the later value counts, so the escapes in the first one only
    // have to parse. 2.0 is accepted as a whole number, while 1.5 is refused above.
    const auto escaped = DocumentCodec::decode(withClip(
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"\ud83d\ude00\u00e9\/","sig":"t","date":1e2,"width":2.0,"text":"last wins"})"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->clips.value(0).text, QStringLiteral("last wins"));
    EXPECT_EQ(escaped->clips.value(0).width, 2);
    EXPECT_EQ(escaped->clips.value(0).date, 100);
}

TEST(Document, FilesAreTheNonEmptyLinesOfAFileClip)
{
    Clip clip;
    clip.kind = Kind::file;
    clip.text = QStringLiteral("/tmp/a b\n\n/tmp/c\n");
    // The doubled and the final newline leave empty pieces, which are dropped; the blank inside a
    // path stays.
    EXPECT_EQ(clip.files(), (QStringList{"/tmp/a b", "/tmp/c"}));
    clip.kind = Kind::text;
    // The same text under another kind is not a list of paths.
    EXPECT_TRUE(clip.files().isEmpty());
}

TEST(Document, KindTextsAreExactAndLowerCase)
{
    // Each kind must survive the way to text and back, or clips of that kind would make a document
    // unreadable.
    for (Kind kind : {Kind::text, Kind::link, Kind::image, Kind::file})
        EXPECT_EQ(kindFromText(kindText(kind)), kind);
    // No case folding, which is why the document with kind "Text" is refused above.
    EXPECT_FALSE(kindFromText(u"Image"));
    EXPECT_FALSE(kindFromText(u""));
}

TEST(Document, NumbersBeyondADoubleReadAsWhatCanBeWrittenBack)
{
    // JSON cannot express infinity, so a number too large is held at the largest finite double,
    // which can be written again. One too small becomes zero.
    const double largest = std::numeric_limits<double>::max();
    // Mantissa and exponent count together: 123456789e310 is about 1.2e318, beyond the limit of
    // about 1.8e308, and 0.0000001e-330 is 1e-337, below the smallest double. 1000e-420 is still
    // far too small at 1e-417.
    const struct {
        const char* date;
        double expected;
    } cases[] = {
        {"1e400", largest},
        {"-1e400", -largest},
        {"123456789e310", largest},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"0.0000001e-330", 0},
        {"1000e-420", 0},
        {"1.5", 1.5},
    };
    for (const auto& c : cases) {
        const QByteArray clip = QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","text":"t","sig":"t","date":)")
            + c.date + "}";
        const auto decoded = DocumentCodec::decode(withClip(clip.constData()));
        ASSERT_TRUE(decoded) << c.date;
        // Comparing with == treats -0.0 and 0 as equal, so -1e-400 may keep its sign.
        EXPECT_EQ(decoded->clips.first().date, c.expected) << c.date;
        // A second trip must change nothing, so a document does not drift as it is loaded and
        // saved.
        const auto again = DocumentCodec::decode(DocumentCodec::encode(decoded->clips, decoded->boards));
        ASSERT_TRUE(again) << c.date;
        EXPECT_EQ(*again, *decoded) << c.date;
    }

    // Whatever a time became in memory, the writer writes JSON.
    Clip clip = fullClip();
    // These have no JSON form, and a bare inf or nan would make the whole history unreadable at
    // the next start.
    for (double odd : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN()}) {
        clip.date = odd;
        // Only that the result can be decoded is checked, not which date stands in for the odd
        // one.
        EXPECT_TRUE(DocumentCodec::decode(DocumentCodec::encode({clip}, {}))) << odd;
    }
}
