#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace moravel::platform {

// A path as Windows' own calls take it: backslashes, and where it is long (the classic limit is 260
// characters) absolute with the "\\?\" prefix, so that a deep folder on a card still opens.
inline std::wstring winPath(const QString& path) {
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= 240 && !native.startsWith(QStringLiteral("\\\\?\\"))) {
        native = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
        if (native.startsWith(QStringLiteral("\\\\")))
            native = QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
        else
            native = QStringLiteral("\\\\?\\") + native;
    }
    return native.toStdWString();
}

} // namespace moravel::platform
