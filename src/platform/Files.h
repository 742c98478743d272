#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

namespace moravel::platform {

// The names of the files directly inside a directory (no subdirectories, no paths), in the order
// the file system gives them. Throws DataError when the directory is missing or cannot be read
// (a card that was pulled out).
QStringList listFiles(const QString& directory);
// The names of what else a directory holds beside its regular files, in order: folders, named pipes,
// devices, sockets, dangling links and links that loop.
QStringList listSpecialFiles(const QString& directory);

bool fileExists(const QString& path);

// The sample card installed with the application (share/moravel/sample-card beside the program's
// folder, or in the system's data folders; MORAVEL_SAMPLE_CARD names another), or nothing.
QString sampleCardDirectory();
// Whether a directory is that sample card, which is only to be read.
bool isSampleCard(const QString& directory);

// Writes bytes to a file through a temporary file beside it that is renamed over the target only
// when everything was written: the old file stays as it was when anything fails. Throws DataError.
// (Used for the CSV and image files on the computer; the card's settings file goes through
// writeLines, which also forces the new file to the card before it replaces the old one.)
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a name that a listing of its folder did not hold: the name is not looked up again
// before the file takes it (on Wine every look-up of a missing name reads the whole folder). Should
// something have taken the name meanwhile, the commit fails with the system's "File exists".
void writeNewFileAtomically(const QString& path, const QByteArray& bytes);

// The names of a folder's entries, listed once, to tell which of many names to be written are new.
// Names are compared without regard to case, as a card's FAT and Windows compare them: a name that
// differs only in case counts as one that may be there. A folder that cannot be listed holds every
// name.
class FolderNames {
public:
    explicit FolderNames(const QString& directory);
    // Whether the folder may hold an entry of that name (false only where the listing says it holds
    // none).
    bool mayHold(const QString& name) const;
    // A name given since the listing.
    void add(const QString& name);

private:
    bool m_listed = false;
    QSet<QString> m_names; // case-folded
};

// From now on a file put in place never replaces one that is there (made meanwhile by another
// process, say): the commit fails with the system's "File exists". For a run told not to overwrite.
void setNoReplace(bool noReplace);
// Whether this process put a new file at the path (it was not there before): what a failed run may
// take away again.
bool createdHere(const QString& path);

// A file written beside its target but not yet in its place: commit() renames it over the target,
// and one that is dropped without commit() is removed, so the target stays as it was.
class PendingFile {
public:
    // What is known of the target: nothing, or that a listing of its folder did not hold it (then it
    // is not looked up again, and the commit never replaces a file).
    enum class Known { Nothing, New };
    // Writes the bytes to a new file beside the target. Throws DataError when that fails (and
    // leaves nothing behind).
    PendingFile(const QString& target, const QByteArray& bytes, Known known = Known::Nothing);
    // Starts a new file beside the target, to be written with write() and closed with finish().
    explicit PendingFile(const QString& target, Known known = Known::Nothing);
    void write(QByteArrayView bytes);
    void finish();
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const QString& target() const { return m_target; }
    // Puts the file in the target's place. Throws DataError when the rename fails.
    void commit();
    void discard();

private:
    [[noreturn]] void fail();
    QString m_target;
    QString m_temp;
    QString m_reason; // the system's reason of a failed close
    Known m_known = Known::Nothing;
    int m_stopTicket = -1; // the temporary file is taken away should the program be stopped
    std::unique_ptr<QFile> m_file;
};

// The text with a closing "/" if it has none.
QString withSeparator(const QString& directory);

} // namespace moravel::platform
