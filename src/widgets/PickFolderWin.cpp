#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace moravel::widgets {

namespace {

// Releases a COM object at the end of its scope.
template <class T> struct Com {
    T* p = nullptr;
    ~Com() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

} // namespace

// The drives (This PC) for a card; the person's Documents for saving.
QString defaultStartFolder(FolderUse use) {
    return use == FolderUse::Save ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QString();
}

// The shell's own folder dialog: Windows reads its folders itself (a network drive that does not
// answer is Windows' to wait for, as in Explorer) and speaks the system's language. Called directly,
// not through Qt's file dialog, which would keep its last folder in the registry.
std::optional<QString> pickFolder(QWidget* owner, const QString& caption, const QString& start) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::optional<QString> chosen;
    {
        Com<IFileOpenDialog> dialog;
        if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&dialog.p))))
            return std::nullopt;
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                           FOS_DONTADDTORECENT);
        const std::wstring title = caption.toStdWString();
        dialog->SetTitle(title.c_str());
        Com<IShellItem> folder;
        if (!start.isEmpty()) {
            const std::wstring path = QDir::toNativeSeparators(start).toStdWString();
            SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&folder.p));
        } else {
            SHGetKnownFolderItem(FOLDERID_ComputerFolder, KF_FLAG_DEFAULT, nullptr, IID_PPV_ARGS(&folder.p));
        }
        if (folder.p)
            dialog->SetFolder(folder.p);
        const HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
        if (SUCCEEDED(dialog->Show(window))) {
            Com<IShellItem> result;
            PWSTR path = nullptr;
            if (SUCCEEDED(dialog->GetResult(&result.p)) &&
                SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path));
                CoTaskMemFree(path);
            }
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return chosen;
}

} // namespace moravel::widgets
