#include "platform/Language.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

Language::Choice installed = Language::Choice::japanese;

// Loads one translation into the application; false when the file is missing.
bool load(const QString& name, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(QCoreApplication::instance());
    return true;
}

}  // namespace

Language::Choice Language::choose(const QStringList& uiLanguages)
{
    // Only the first language counts: a user who prefers German reads the
    // English interface even when Japanese comes later in the list.
    if (!uiLanguages.isEmpty() && QLocale(uiLanguages.first()).language() == QLocale::Japanese)
        return Choice::japanese;
    return Choice::english;
}

void Language::install(Choice choice)
{
    installed = choice;
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (choice == Choice::japanese) {
        load(QStringLiteral("qtbase_ja"), qt);
        return;
    }
    load(QStringLiteral("qtbase_en"), qt);
    // Built into the program (translations/CMakeLists.txt).
    load(QStringLiteral("hanepo-clip_en"), QStringLiteral(":/i18n"));
}

QLocale Language::locale()
{
    const QLocale::Language language = installed == Choice::japanese ? QLocale::Japanese : QLocale::English;
    const QLocale::Territory territory = QLocale::system().territory();
    // A territory the language has no data for falls back to the language's own.
    const QLocale local(language, territory);
    return local.language() == language ? local : QLocale(language);
}
