#pragma once

#include "data/Choices.h"
#include "data/Compliance.h"
#include "data/Loading.h"

#include <QList>
#include <QString>

namespace moravel::data {

// What the main window shows of a card after a load or a change of a choice.
struct CardView {
    const CardData& data;
    const DisplayChoices& choices;
    const QList<DayRecord>& days; // the days loaded, as the compliance check takes them
    // The reference values of the header shown, as its day files write them (whole dB).
    QString sReference, vReference;
    // The tables follow the table window's channel choice, not the main window's: with 振動 chosen
    // there they keep what they show.
    bool tablesFollow = true;
    // The view follows a load of the days, not a change of a choice on the days loaded.
    bool loaded = false;
};

// A page of the main window that shows the card loaded. The window hands every such page the same
// view, one page after another, and clears them all alike.
class CardPage {
public:
    virtual ~CardPage() = default;
    CardPage() = default;
    CardPage(const CardPage&) = delete;
    CardPage& operator=(const CardPage&) = delete;

    // Shows the card with the choices made.
    virtual void showCard(const CardView& view) = 0;
    // Shows no card: after a load that failed, or before any.
    virtual void clearCard(const DisplayChoices& choices) = 0;
};

} // namespace moravel::data
