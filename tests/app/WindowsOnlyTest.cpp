// What only Windows has: the programs' manifests, and Japanese on a console.
#include "platform/Console.h"

#include <QString>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The manifest (RT_MANIFEST 1) of a program, as text.
QString manifestOf(const QString& program) {
    // LoadLibraryExW expects backslashes in a path, so the forward slashes of a Qt path are turned
    // round first.
    const std::wstring path = QString(program).replace(u'/', u'\\').toStdWString();
    // Loading the program as a data file and an image resource maps it only so that its resources
    // can be read; none of its code runs.
    HMODULE module =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return QString();
    QString text;
    // Type 24 is RT_MANIFEST. A program without this resource gives an empty string, and the test
    // counts that as a failure.
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        HGLOBAL loaded = LoadResource(module, found);
        const DWORD size = SizeofResource(module, found);
        if (loaded && size)
            text = QString::fromUtf8(static_cast<const char*>(LockResource(loaded)),
                                     static_cast<qsizetype>(size));
    }
    // The text was copied into the QString before this call, because the pointer from LockResource
    // is valid only while the module is loaded.
    FreeLibrary(module);
    return text;
}

} // namespace

TEST(WindowsPrograms, BothCarryTheManifest) {
    for (const char* program : {MORAVEL_APP, MORAVEL_CLI}) {
        const QString m = manifestOf(QString::fromLocal8Bit(program));
        ASSERT_FALSE(m.isEmpty()) << program;
        for (const char* part :
             {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>", ">true</longPathAware>",
              ">PerMonitorV2</dpiAwareness>", "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
              "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""})
            EXPECT_TRUE(m.contains(QString::fromLatin1(part))) << program << ": " << part;
    }
}

// On a console the text is written as the console shows it, whatever its code page; to a file the
// bytes stay as they are.
TEST(WindowsConsole, JapaneseReadsAsJapaneseOnAConsole) {
    // A process has at most one console, so any inherited console is released first; otherwise
    // AllocConsole fails and the test gets no fresh screen buffer.
    FreeConsole();
    if (!AllocConsole())
        GTEST_SKIP() << "no console can be made here (Wine without a console of its own)";
    // Code page 932 is set so that the console's own page differs from the UTF-8 that is written
    // first.
    SetConsoleOutputCP(932);
    // Binary mode keeps the C runtime from translating the bytes that writeStream hands on.
    FILE* console = _wfopen(L"CONOUT$", L"wb");
    ASSERT_NE(console, nullptr);
    // A second handle that can read is needed, because the stream above only writes and
    // ReadConsoleOutputCharacterW reads the screen buffer.
    HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // The cursor position is taken before anything is written, so the read-back starts where the
    // first line begins.
    if (!GetConsoleScreenBufferInfo(out, &info)) {
        std::fclose(console);
        CloseHandle(out);
        FreeConsole();
        GTEST_SKIP() << "the console made here has no screen buffer to read back (Wine without a display)";
    }
    const QString text = QStringLiteral("騒音 S、振動 V：基準値を超えています");
    moravel::platform::writeStream(console, text.toUtf8() + '\n');
    moravel::platform::writeStream(console, QByteArray("\x93\xfa\x95\x74\r\n"),
                                   moravel::platform::StreamText::Cp932);
    // Closing the stream flushes what it holds before the buffer is read back.
    std::fclose(console);
    wchar_t shown[64] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(out, shown, static_cast<DWORD>(text.size()),
                                            info.dwCursorPosition, &read));
    EXPECT_EQ(QString::fromWCharArray(shown, static_cast<qsizetype>(read)), text);
    // The first write ended with '\n', so the second line starts at column 0 of the next row.
    COORD next = info.dwCursorPosition;
    next.X = 0;
    next.Y += 1;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(out, shown, 2, next, &read));
    EXPECT_EQ(QString::fromWCharArray(shown, static_cast<qsizetype>(read)), QStringLiteral("日付"));
    CloseHandle(out);
    FreeConsole();
}
