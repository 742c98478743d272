/*
 * Chooses the font family for every text once per process. It takes the first installed family of
 * a fixed list of Japanese fonts. Failing that, it loads the .ttf and .otf files of a "fonts"
 * folder beside the program and checks the list again, and only then falls back to the system's
 * general font. DejaVu Sans follows as a second family when installed, and uiFont carries both
 * families.
 */
#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace moravel::platform {

QString uiFontFamily() {
    // Worked out on the first call and kept, so the fonts in the folder are loaded at most once.
    static const QString family = [] {
        const char* const candidates[] = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Noto Sans JP"};
        auto installed = [&]() -> QString {
            const QStringList families = QFontDatabase::families();
            for (const char* candidate : candidates)
                if (families.contains(QString::fromLatin1(candidate)))
                    return QString::fromLatin1(candidate);
            return QString();
        };
        QString found = installed();
        // A build that brings its font (the Windows one) keeps it in "fonts" beside the program: the
        // report made there is the report made anywhere else.
        if (found.isEmpty() && QCoreApplication::instance()) {
            const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
            for (const QString& file :
                 fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
                QFontDatabase::addApplicationFont(fonts.filePath(file));
            found = installed();
        }
        return found.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : found;
    }();
    return family;
}

QStringList uiFontFamilies() {
    static const QStringList families = [] {
        QStringList list{uiFontFamily()};
        // Not added a second time when it is already the chosen family.
        if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")) &&
            list.first() != u"DejaVu Sans")
            list.append(QStringLiteral("DejaVu Sans"));
        return list;
    }();
    return families;
}

QFont uiFont() {
    QFont font(uiFontFamily());
    // With the list set, DejaVu Sans draws the characters that the first family lacks.
    font.setFamilies(uiFontFamilies());
    return font;
}

} // namespace moravel::platform
