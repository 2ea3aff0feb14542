// The program draws every symbol it names, and finds the desktop's icons for
// applications and file types without a configured icon theme.
#include "platform/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Draws at 32 units with a pixel ratio of 2, which gives 64 by 64 pixels. The fixed format makes
// two results comparable pixel by pixel with == and !=.
QImage rendered(const QString& symbol)
{
    return Symbols::pixmap(symbol, 32, Qt::black, 2).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every symbol name written in the program's sources, with where it was seen:
// each dotted lower-case name ("pause.circle"; ids such as "org.x.Y" and file
// names excepted), and each single word on a line that hands a symbol to
// something ("plus" in `new HoverButton(QStringLiteral("plus"), ...)`) or in a
// function whose name speaks of symbols (`QString symbol(Tidy)`).
QMap<QString, QString> symbolsInSources()
{
    // Captures a literal only when lower-case words joined by dots fill it from quote to quote, so
    // text with a space, digit, hyphen or capital is passed over. The literal must follow
    // "QStringLiteral(" or "u"; a plain quoted string is not seen.
    static const QRegularExpression literal(QStringLiteral(R"re((?:QStringLiteral\(|u)"([a-z]+(?:\.[a-z]+)*)")re"));
    static const QRegularExpression symbolLine(QStringLiteral(
        R"re([Ss]ymbol|[Ii]con\(|HoverButton\(|Chip\(|item\(|add\(|addSubmenu\(|smallButton\(|rowView\(|header\(|return \{)re"));
    // Anchored to a non-blank first column, so an indented call to such a function does not count
    // as the start of one.
    static const QRegularExpression symbolFunction(QStringLiteral(R"re(^\S.*[Ss]ymbol\w*\()re"));
    static const QRegularExpression notSymbol(QStringLiteral(R"re(^(org|com|net|io)\.|\.(json|desktop|conf|ini|log|lock|tmp|sock|png|jpg|tiff|rtf|html|txt|xml)$)re"));
    // Words on such lines that name something else: object names, application ids.
    static const QStringList otherWords{QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("firefox")};

    // Keyed by name: a symbol used in several places is checked once and reported with the place
    // seen last.
    QMap<QString, QString> found;
    const QString root = QStringLiteral(HANEPO_SOURCE_DIR);
    for (const char* folder : {"app", "capture", "icon", "keys", "panel", "paste", "platform", "selfcheck",
             "settings", "store"}) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // A name that occurs only in these files does not count as used.
            if (path.contains(QLatin1String("SymbolDrawing")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            int number = 0;
            bool inSymbolFunction = false;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++number;
                // This relies on the sources' layout: a function opens in the first column and
                // ends at the first line that begins with a brace. Indented closing braces inside
                // the body leave the state as it is.
                if (symbolFunction.match(line).hasMatch())
                    inSymbolFunction = true;
                else if (line.startsWith(QLatin1Char('}')))
                    inSymbolFunction = false;
                // Worked out after the state is updated, so a literal on the function's opening
                // line counts too.
                const bool handsSymbol = inSymbolFunction || symbolLine.match(line).hasMatch();
                for (auto match = literal.globalMatch(line); match.hasNext();) {
                    const QString name = match.next().captured(1);
                    const bool dotted = name.contains(QLatin1Char('.'));
                    // "pause.circle" is taken from whatever line it stands on, while "clips.json"
                    // falls to its ending. "plus" needs a line that hands on a symbol, and "add"
                    // is dropped even there.
                    if ((dotted && !notSymbol.match(name).hasMatch()) || (!dotted && handsSymbol && !otherWords.contains(name)))
                        found.insert(name, path.mid(root.size() + 1) + QLatin1Char(':') + QString::number(number));
                }
            }
        }
    }
    return found;
}

TEST(SymbolsTest, EverySymbolTheSourcesNameIsDrawnNotThePlaceholder)
{
    const QMap<QString, QString> used = symbolsInSources();
    // Without these checks a wrong source folder or a broken pattern would leave the map empty,
    // and the loop below would pass without testing anything. The two names are single words, so
    // they also show that undotted symbols are found.
    ASSERT_GT(used.size(), 30);
    ASSERT_TRUE(used.contains(QStringLiteral("calendar")));
    ASSERT_TRUE(used.contains(QStringLiteral("scissors")));
    const QImage placeholder = rendered(QStringLiteral("no.such.symbol"));
    EXPECT_FALSE(Symbols::isDrawn(QStringLiteral("no.such.symbol")));
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        SCOPED_TRACE((it.key() + QStringLiteral(" at ") + it.value()).toStdString());
        EXPECT_TRUE(Symbols::isDrawn(it.key()));
        // Compares the picture itself, so a name that claims to be drawn but still gives the
        // placeholder fails as well.
        EXPECT_NE(rendered(it.key()), placeholder);
    }
}

TEST(SymbolsTest, EveryDrawingTakesTheTintAndDiffersFromTheOthers)
{
    const QColor tint(0xB0, 0x52, 0x2A);
    QHash<QByteArray, QString> seen;
    for (const QString& symbol : Symbols::names()) {
        SCOPED_TRACE(symbol.toStdString());
        const QImage image = Symbols::pixmap(symbol, 32, tint, 2).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(64, 64));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Only fully opaque pixels must match the tint exactly; smoothed edges are partly
                // transparent, and their colour can shift by rounding in the conversion.
                if (qAlpha(pixel) == 255) {
                    ++opaque;
                    EXPECT_EQ(pixel, tint.rgba());
                }
            }
        }
        EXPECT_GT(opaque, 20);
        // The constructor copies all 64 * 64 * 4 = 16384 bytes, so the key outlives the image. Two
        // symbols collide only when every pixel is the same.
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << "same drawing as " << seen.value(bits).toStdString();
        seen.insert(bits, symbol);
    }
}

TEST(ThemedIconTest, FoundInHicolorAndPixmapsWithoutADesktopTheme)
{
    // Installed with xterm and openbox: hicolor/48x48/apps/xterm.png, pixmaps/openbox.png.
    EXPECT_FALSE(Symbols::themed(QStringLiteral("xterm")).isNull());
    EXPECT_FALSE(Symbols::themed(QStringLiteral("openbox")).isNull());
    // An absolute path has to work as well as a bare name, and a path to nothing gives a null icon
    // just as an unknown name does.
    EXPECT_FALSE(Symbols::themed(QStringLiteral("/usr/share/pixmaps/openbox.png")).isNull());
    EXPECT_TRUE(Symbols::themed(QStringLiteral("no-such-application-icon")).isNull());
    EXPECT_TRUE(Symbols::themed(QStringLiteral("/nowhere/icon.png")).isNull());
    EXPECT_TRUE(Symbols::themed(QString()).isNull());
}

TEST(ThemedIconTest, FileTypesAlwaysHaveAnIcon)
{
    QTemporaryDir folder;
    // Only the folder exists. The three files are never created, so their icons have to come from
    // the path alone, even for an ending like "zzqq".
    for (const QString& path : {folder.path(), folder.filePath(QStringLiteral("report.pdf")),
             folder.filePath(QStringLiteral("photo.jpg")), folder.filePath(QStringLiteral("unknown.zzqq"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(Symbols::fileIcon(path).pixmap(32).isNull());
    }
}

}  // namespace
