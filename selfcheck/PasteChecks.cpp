// Writing clips back in each paste mode, and the three ways of tidying a text.
#include "selfcheck/Checks.h"

#include "paste/Tidy.h"
#include "selfcheck/Scenario.h"
#include "selfcheck/SelfTest.h"

namespace {

const QString boldText = QStringLiteral("架空の太字");

// The text as an RTF document in bold 14-point type, every character escaped as
// Unicode, as a word processor would put it on the clipboard. (Qt writes no RTF.)
QByteArray boldRtf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\uc1{\\fonttbl\\f0\\fnil\\fcharset0 Noto Sans CJK JP;}\\f0\\b\\fs28 ";
    for (const QChar c : text)
        rtf += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    return rtf + '}';
}

}  // namespace

void Checks::pasteModes(Scenario& s)
{
    s.pb().declareTypes({PasteboardType::string, PasteboardType::rtf});
    s.pb().setString(boldText);
    s.pb().setData(boldRtf(boldText), PasteboardType::rtf);
    s.watcher.tick(Scenario::editor);
    const std::optional<Clip> rich = s.newest();
    SelfTest::check(rich && rich->rich && s.store().richData(*rich), QStringLiteral("書式つき（RTF）も覚える"));

    if (rich)
        s.paster.write(*rich, PasteMode::normal());
    SelfTest::check(rich && s.pb().data(PasteboardType::rtf), QStringLiteral("ふつうに貼ると書式つき"));

    if (rich)
        s.paster.write(*rich, PasteMode::plain());
    SelfTest::check(rich && !s.pb().data(PasteboardType::rtf) && s.pb().string() == boldText,
        QStringLiteral("書式なしで貼ると文字だけ"));
}

void Checks::tidying(Scenario& s)
{
    SelfTest::check(Tidies::apply(Tidy::trim, QStringLiteral("  架空の文字　 \n 次の行  \n\n"))
            == QStringLiteral("架空の文字\n 次の行"),
        QStringLiteral("前後の空白を取る（行末も）"));
    SelfTest::check(Tidies::apply(Tidy::join, QStringLiteral("架空の\n文章です\n")) == QStringLiteral("架空の文章です"),
        QStringLiteral("改行をつなぐ（日本語はそのまま）"));
    SelfTest::check(Tidies::apply(Tidy::join, QStringLiteral("This is\na dummy\r\nline."))
            == QStringLiteral("This is a dummy line."),
        QStringLiteral("改行をつなぐ（英語は空白を入れる）"));
    SelfTest::check(Tidies::apply(Tidy::halfwidth, QStringLiteral("ＡＢＣ１２３（カタカナ）。"))
            == QStringLiteral("ABC123（カタカナ）。"),
        QStringLiteral("全角英数を半角に（かっこ・カナはそのまま）"));

    s.copy(QStringLiteral("  ＴＥＳＴ　ｃｏｄｅ  "));
    const std::optional<Clip> wide = s.newest();
    if (wide)
        s.paster.write(*wide, PasteMode::tidied(Tidy::halfwidth));
    SelfTest::check(wide && s.pb().string() == QStringLiteral("  TEST　code  "),
        QStringLiteral("整えて貼るでクリップボードに入る中身"));
}
