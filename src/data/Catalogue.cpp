#include "data/Catalogue.h"

#include <QSet>
#include <algorithm>

namespace moravel::data {

bool isDayStem(const QString& stem) {
    // Eight ASCII digits, the month's first 0 or 1 and the day's first 0 to 3. Told character by
    // character: a regular expression matched on a worker thread leaves a stack of its own to that
    // thread's end, which a Windows build under Wine does not always free cleanly.
    if (stem.size() != 8)
        return false;
    for (qsizetype i = 0; i < 8; ++i)
        if (stem[i] < u'0' || stem[i] > u'9')
            return false;
    return stem[4] <= u'1' && stem[6] <= u'3';
}

void splitExtension(const QString& fileName, QString& stem, QString& extension) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) {
        stem = fileName;
        extension.clear();
    } else {
        stem = fileName.left(dot);
        extension = fileName.mid(dot);
    }
}

QStringList catalogueFromNames(const QStringList& fileNames) {
    QStringList lac;
    QSet<QString> lvc;
    for (const QString& name : fileNames) {
        QString stem, ext;
        splitExtension(name, stem, ext);
        if (ext == u".LAC" && isDayStem(stem))
            lac.append(stem);
        else if (ext == u".LVC" && isDayStem(stem))
            lvc.insert(stem);
    }
    QStringList stems;
    for (const QString& s : lac)
        if (lvc.contains(s))
            stems.append(s);
    std::sort(stems.begin(), stems.end());
    return stems;
}

} // namespace moravel::data
