#include "platform/Stop.h"

#include "platform/StopMarks.h"
#include "platform/WinPath.h"

#include <QDir>
#include <atomic>
#include <windows.h>

namespace moravel::platform {

namespace {

stopmarks::Marks<wchar_t> g_marks;
// The files being made or put in place hold it shared; a stop takes it whole.
SRWLOCK g_placing = SRWLOCK_INIT;
std::atomic<bool> g_stopping{false};

// Ctrl+C, Ctrl+Break and the console window closed, on a thread of the system's: no file is made or
// put in place any more, those under way are finished, then the marks are taken away, the last
// first, and the program ends with the status a POSIX shell reports for SIGINT (130) or SIGHUP (129).
BOOL WINAPI onStop(DWORD event) {
    g_stopping = true;
    AcquireSRWLockExclusive(&g_placing);
    g_marks.takeAway(
        [](const wchar_t* path, bool directory) { directory ? RemoveDirectoryW(path) : DeleteFileW(path); });
    ExitProcess(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129);
    return TRUE;
}

} // namespace

int markForStop(const QString& path, bool directory) {
    return g_marks.mark(winPath(path), directory);
}

void unmarkForStop(int ticket) {
    g_marks.unmark(ticket);
}

StopGuard::StopGuard() {
    AcquireSRWLockShared(&g_placing);
    if (g_stopping) {
        // The stop takes the lock once this one lets go, and ends the program.
        ReleaseSRWLockShared(&g_placing);
        Sleep(INFINITE);
    }
}

StopGuard::~StopGuard() {
    ReleaseSRWLockShared(&g_placing);
}

void installStopHandlers() {
    g_marks.installed = true;
    SetConsoleCtrlHandler(onStop, TRUE);
}

} // namespace moravel::platform
