/*
 * Builds the read-only page of measurement items at fixed pixel positions: labels beside read-only
 * line edits, a plain-text edit for the notices, and a panel of seven weekday boxes the mouse
 * cannot toggle. Once every child exists, the constructor fills EditArray by looking each edit up
 * by object name. The item-index methods then write and read through that array, with the notices
 * index always routed to MmNotices. ShowHeader, ShowSettingsTexts and Clear write through those
 * methods, and ItemPageNow reads the page back. All member pointers start null, so the constructor
 * must finish before any other method runs.
 */
#include "data/ItemsPage.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

using moravel::widgets::make;
using moravel::widgets::makeLabel;
using moravel::widgets::makePanel;
using moravel::widgets::setPixelFont;

namespace moravel::data {

namespace {

// Every item field is 32 px high, read-only and set in a 16 px font; only its place and width
// differ.
QLineEdit* itemEdit(QWidget* page, const char* name, int x, int y, int width) {
    auto* e = make<QLineEdit>(page, name, QRect(x, y, width, 32));
    e->setReadOnly(true);
    setPixelFont(e, 16);
    return e;
}

} // namespace

ItemsPage::ItemsPage(QWidget* parent) : QWidget(parent) {
    QWidget* page = this;
    // The default width of 180 suits the numbered captions; shorter captions such as the unit
    // labels pass their own width.
    auto label = [&](const char* name, const char* text, int x, int y, int width = 180) {
        return makeLabel(page, name, QString::fromUtf8(text), QRect(x, y, width, 32), 16);
    };
    label("LbItemTarget", "１．現場名　　　　  ：", 24, 38);
    EdMeasTarget = itemEdit(page, "EdMeasTarget", 208, 38, 267);
    label("LbItemSpot", "２．測定場所　　　  ：", 24, 104);
    EdMeasSpot = itemEdit(page, "EdMeasSpot", 208, 104, 267);
    label("LbItemPosition", "３．測定位置　　　  ：", 24, 170);
    EdMeasPositionS = itemEdit(page, "EdMeasPositionS", 208, 170, 267);
    label("LbItemRegulationS", "４．規制基準・騒音Ｓ：", 24, 238);
    EdRegulationS = itemEdit(page, "EdRegulationS", 208, 238, 139);
    label("LbItemReferenceS", "基準値", 352, 238, 52);
    EdReferenceS = itemEdit(page, "EdReferenceS", 404, 238, 41);
    label("LbItemUnitS", "dB(A)", 448, 238, 60);
    label("LbItemRegulationV", "　　　　　　・振動Ｖ：", 24, 306);
    EdRegulationV = itemEdit(page, "EdRegulationV", 208, 306, 139);
    label("LbItemReferenceV", "基準値", 352, 306, 52);
    EdReferenceV = itemEdit(page, "EdReferenceV", 404, 306, 41);
    label("LbItemUnitV", "dB", 448, 306, 60);
    label("LbItemNotices", "５．特記事項　　　  ：", 24, 374);
    MmNotices = make<QPlainTextEdit>(page, "MmNotices", QRect(208, 374, 265, 64));
    MmNotices->setReadOnly(true);
    MmNotices->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setPixelFont(MmNotices, 16);
    label("LbItemDate", "６．測定期間：", 512, 32, 130);
    EdDate = itemEdit(page, "EdDate", 640, 32, 237);
    label("LbItemInstitution", "７．測定機関：", 512, 102);
    EdMeasInstitution = itemEdit(page, "EdMeasInstitution", 640, 102, 237);
    label("LbItemName", "８．測定者　：", 512, 170);
    EdMeasName = itemEdit(page, "EdMeasName", 640, 170, 237);
    label("LbItemStart", "９．LED起動時間　：", 512, 238, 170);
    EdMeasStart = itemEdit(page, "EdMeasStart", 680, 238, 197);
    label("LbItemStop", "１０．LED停止時間：", 512, 306, 170);
    EdMeasStop = itemEdit(page, "EdMeasStop", 680, 306, 197);
    label("LbItemWeek", "１１．施工曜日：", 512, 374, 140);
    QWidget* week = makePanel(page, "PnWeek", QRect(656, 374, 221, 53),
                              QStringLiteral("#PnWeek { background: #2a3b4b; border: 1px solid #5d7185; }"));
    // Box i sits 4 px right of its letter and one row below it, at x = 28 + 24·i. It is renamed
    // Cb1 to Cb7 after creation, and Cb[i] matches week[i] in ShowWeek and ItemPageNow.
    for (int i = 0; i < 7; ++i) {
        makeLabel(week, "", weekdayLetter(i), QRect(24 + 24 * i, 6, 18, 18), 15);
        auto* box = make<QCheckBox>(week, "", QRect(28 + 24 * i, 26, 18, 18));
        box->setObjectName(QStringLiteral("Cb%1").arg(i + 1));
        // The boxes show the day file's flags; the mouse does not change them.
        box->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        box->setFocusPolicy(Qt::NoFocus);
        Cb[static_cast<size_t>(i)] = box;
    }
    // Hidden at once, but it is still a child of the page, holds any text written to it and can be
    // found by findChild.
    EdMeasPositionV = itemEdit(page, "EdMeasPositionV", 208, 440, 267);
    EdMeasPositionV->hide();
    // The bar is never shown, so LbDate's text stays off screen although ShowHeader and Clear
    // still write it.
    QWidget* dateBar = makePanel(page, "PnDateBar", QRect(24, 470, 853, 30));
    dateBar->hide();
    LbDate = makeLabel(dateBar, "LbDate", QString(), QRect(0, 0, 853, 30), 20, Qt::AlignCenter);
    // It shares the date bar's place. It stays hidden until ShowArchiveState gets a non-empty
    // text.
    LbArchive = makeLabel(page, "LbArchive", QString(), QRect(24, 470, 853, 24), 15);
    LbArchive->hide();

    // findChild searches all descendants by object name. An item with no line edit of that name,
    // such as the notices, leaves its entry null, and the methods below skip it.
    for (size_t i = 0; i < EditArray.size(); ++i)
        EditArray[i] = findChild<QLineEdit*>(QStringLiteral("Ed") + itemNames()[i]);
    WeekArray = Cb;
}

void ItemsPage::SetEditArrayText(int index, const QString& text) {
    // A text longer than its field shows its start.
    if (index == Notices) {
        // The same text again (each load of the same card) keeps its layout, which costs more than
        // the load.
        if (MmNotices->toPlainText() != text)
            MmNotices->setPlainText(text);
        // The cursor goes back to the start even when the text was unchanged, so the notices
        // always show their first line.
        MmNotices->moveCursor(QTextCursor::Start);
        return;
    }
    // qobject_cast of a null entry gives null, so an item without an edit is ignored. Setting the
    // cursor to 0 shows the start of a text longer than the field.
    if (auto* edit = qobject_cast<QLineEdit*>(EditArray[static_cast<size_t>(index)])) {
        edit->setText(text);
        edit->setCursorPosition(0);
    }
}

// Mirrors SetEditArrayText: the notices come from MmNotices, and an item without an edit reads as
// empty.
QString ItemsPage::EditArrayText(int index) const {
    if (index == Notices)
        return MmNotices->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(EditArray[static_cast<size_t>(index)]))
        return edit->text();
    return QString();
}

void ItemsPage::ShowWeek(const std::array<bool, 7>& week) {
    for (size_t i = 0; i < 7; ++i)
        WeekArray[i]->setChecked(week[i]);
}

// An empty dayText leaves LbDate holding whatever it showed before; Clear is what empties it.
void ItemsPage::ShowHeader(const HeaderView& header) {
    for (int i = 0; i < ItemCount; ++i)
        SetEditArrayText(i, header.items[static_cast<size_t>(i)]);
    ShowWeek(header.week);
    EdMeasStart->setText(header.start);
    EdMeasStop->setText(header.stop);
    EdDate->setText(header.date);
    for (QLineEdit* e : {EdMeasStart, EdMeasStop, EdDate})
        e->setCursorPosition(0);
    if (!header.dayText.isEmpty())
        LbDate->setText(header.dayText);
}

// Only these eight items take the settings file's texts; the rest keep what ShowHeader wrote from
// the day file's header.
void ItemsPage::ShowSettingsTexts(const ItemTexts& settings) {
    for (int i :
         {MeasTarget, MeasSpot, MeasPositionS, RegulationS, RegulationV, Notices, MeasInstitution, MeasName})
        SetEditArrayText(i, settings[static_cast<size_t>(i)]);
}

void ItemsPage::ClearNotices() {
    MmNotices->clear();
}

void ItemsPage::ShowArchiveState(const QString& text) {
    LbArchive->setText(text);
    LbArchive->setVisible(!text.isEmpty());
}

QString ItemsPage::DateText() const {
    return EdDate->text();
}

// The notices are cleared directly instead of through SetEditArrayText. LbArchive is left as it
// is.
void ItemsPage::Clear() {
    for (int i = 0; i < ItemCount; ++i)
        if (i != Notices)
            SetEditArrayText(i, QString());
    MmNotices->clear();
    for (QCheckBox* box : WeekArray)
        box->setChecked(false);
    EdMeasStart->clear();
    EdMeasStop->clear();
    EdDate->clear();
    LbDate->clear();
}

// Items are read through EditArrayText, so the notices come from MmNotices. The weekdays are read
// from the boxes' checked state, not from the last header.
ItemPage ItemsPage::ItemPageNow() const {
    ItemPage page;
    for (int i = 0; i < ItemCount; ++i)
        page.items[static_cast<size_t>(i)] = EditArrayText(i);
    page.date = EdDate->text();
    page.ledStart = EdMeasStart->text();
    page.ledStop = EdMeasStop->text();
    for (size_t i = 0; i < 7; ++i)
        page.week[i] = WeekArray[i]->isChecked();
    return page;
}

} // namespace moravel::data
