#pragma once

#include "TestSupport.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "data/CompliancePage.h"
#include "data/GridModel.h"
#include "data/ItemsPage.h"
#include "data/TablesPage.h"
#include "graph/GraphPage.h"
#include "settings/SettingsPage.h"
#include "widgets/ScriptedDialogs.h"

namespace moravel::test {

// Handles events until every task beside the user-interface thread has handed its result or had it
// dropped (within a minute, or the time given): whether they all did.
bool settled(int milliseconds = 60000);

// The real windows on the offscreen platform, every box answered through the scripted dialogs.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a sample card into a fresh directory below the test's temporary directory.
    QString makeCard(const moravel::tools::SampleCardOptions& options,
                     const QString& name = QStringLiteral("card"));
    // Chooses a directory through "ディレクトリ選択".
    void chooseDirectory(const QString& dir);
    // Selects month mode and a period by catalogue indexes.
    void choosePeriod(int first, int last);
    // Damages the header of a day file (its line 16 is no longer empty): loading its day then says
    // "….LAC は破損しています。" and puts the window into its error state, as a user meets it.
    static void damageDayFile(const QString& path);

    QTemporaryDir tmp;
    moravel::widgets::ScriptedDialogs dialogs;
    moravel::app::Windows windows;
    TFmMain* main = nullptr;
};

} // namespace moravel::test
