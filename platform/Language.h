// The language of the interface: Japanese, the language the texts are written
// in, for a Japanese locale; English for every other. The self-check and the
// tests that compare texts install nothing and so read Japanese.
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

class Language {
public:
    enum class Choice { japanese, english };

    // The choice for the user's languages in order of preference
    // (QLocale::uiLanguages(), which reads LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    static Choice choose(const QStringList& uiLanguages);

    // Loads the program's translation and the toolkit's own (its menus and
    // buttons) for the choice; once, at start, on the main thread.
    static void install(Choice choice);

    // The locale for lists, numbers and dates in the interface language, with
    // the user's territory: Japanese until install() chose another.
    static QLocale locale();

    // The program's name as the user reads it.
    static QString displayName() { return QCoreApplication::translate("Language", "はねぽクリップ"); }
};
