#include "widgets/Dialogs.h"
#include "widgets/FolderPicker.h"

namespace moravel::widgets {

std::optional<QString> pickFolder(QWidget* owner, const QString& caption, const QString& start) {
    FolderPicker picker(owner, caption, start);
    if (picker.exec() != QDialog::Accepted || picker.chosen().isEmpty())
        return std::nullopt;
    return picker.chosen();
}

// The picker's own start: the card's mount points where it starts without a folder.
QString defaultStartFolder(FolderUse) {
    return QString();
}

} // namespace moravel::widgets
